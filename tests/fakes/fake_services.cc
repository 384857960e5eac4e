#include "fakes/fake_services.h"

#include "base/failure.h"

namespace feston {

void FakePrinter::Open() {
  if (open_failure != 0) {
    Raise(open_failure);
  }
  opened = true;
  ResetLine();
}

void FakePrinter::Close() {
  closed = true;
}

void FakePrinter::Send(std::string_view data) {
  if (write_failure != 0 && bytes.size() + data.size() > write_budget) {
    Raise(write_failure);
  }
  bytes += data;
}

}  // namespace feston
