// A text field held inside its record, at most N bytes, as the run's tables
// keep names and file names without a heap allocation.
// Tested by tests/base/fixed_text_test.cc.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace feston {

/// Up to N bytes of text and their length. Every byte is kept, NULs and
/// trailing spaces included, and comparisons look at the whole text. A field
/// never assigned holds N NUL bytes, as an unfilled table slot always has;
/// the bytes past the length are always NUL.
template <int N>
struct FixedText {
  static_assert(N > 0 && N < 256, "the length is kept in one byte");

  std::array<char, N> bytes{};
  // How far the text falls short of N bytes. Kept this way round so that a
  // field never assigned is all zero bytes, and a table of them costs
  // nothing to create beyond clearing its memory.
  std::uint8_t short_by = 0;

  FixedText() = default;
  /// The first N bytes of `text`; a longer text is cut at N.
  template <typename Text>
  requires std::convertible_to<const Text&, std::string_view> FixedText(
      const Text& text) {  // NOLINT(google-explicit-constructor)
    Assign(text);
  }

  /// Takes the first N bytes of `text`; a longer text is cut at N.
  template <typename Text>
  requires std::convertible_to<const Text&, std::string_view> FixedText& operator=(
      const Text& text) {
    Assign(text);
    return *this;
  }

  /// The text as a view into this field.
  operator std::string_view() const { return view(); }  // NOLINT(google-explicit-constructor)
  std::string_view view() const { return {bytes.data(), size()}; }
  /// A copy of the text.
  std::string str() const { return std::string(view()); }

  std::size_t size() const { return static_cast<std::size_t>(N - short_by); }
  bool empty() const { return size() == 0; }
  const char* data() const { return bytes.data(); }
  char front() const { return bytes[0]; }
  char operator[](std::size_t i) const { return bytes[i]; }
  /// One byte of the text, to change in place.
  char& operator[](std::size_t i) { return bytes[i]; }
  const char* begin() const { return bytes.data(); }
  const char* end() const { return bytes.data() + size(); }
  char* begin() { return bytes.data(); }
  char* end() { return bytes.data() + size(); }

  friend bool operator==(const FixedText& a, const FixedText& b) { return a.view() == b.view(); }
  template <typename Text>
  requires std::convertible_to<const Text&, std::string_view>
  friend bool operator==(const FixedText& a, const Text& b) {
    return a.view() == std::string_view(b);
  }

 private:
  void Assign(std::string_view text) {
    const std::size_t kept = text.size() < N ? text.size() : static_cast<std::size_t>(N);
    // A view of this field itself may be assigned back to it.
    std::memmove(bytes.data(), text.data(), kept);
    for (std::size_t i = kept; i < static_cast<std::size_t>(N); ++i) {
      bytes[i] = '\0';
    }
    short_by = static_cast<std::uint8_t>(static_cast<std::size_t>(N) - kept);
  }
};

/// Appends the field's text to `out`.
template <int N>
std::string operator+(std::string out, const FixedText<N>& field) {
  out.append(field.view());
  return out;
}

/// The field's text followed by `tail`.
template <int N>
std::string operator+(const FixedText<N>& field, std::string_view tail) {
  std::string out(field.view());
  out.append(tail);
  return out;
}

}  // namespace feston
