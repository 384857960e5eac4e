// Counts the calls of the global operator new, so that a test can show that
// a step makes no heap allocation. The unit test binary replaces operator
// new and delete with counting ones (tests/fakes/allocation_count.cc).
#pragma once

namespace feston {

/// The number of operator new calls made since it was created, on any thread.
class AllocationCount {
 public:
  AllocationCount();
  /// Calls of operator new since construction.
  long count() const;

 private:
  long start_;
};

}  // namespace feston
