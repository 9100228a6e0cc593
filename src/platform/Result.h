#pragma once
// What an operation that can fail gives back: its value, or the failure. A failure carries the
// message the user reads and the system's error number behind it (0 when the program itself
// refused, as for a file that is not a regular one), so that a caller can tell a full disk from
// a refused permission without reading the text.

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace zorvin {

class Failure {
  public:
    // The system's own words for error (as strerror gives them).
    static Failure ofError(int error);

    explicit Failure(std::string message, int error = 0)
        : message_(std::move(message)), error_(error) {}

    const std::string& message() const { return message_; }
    // The errno value behind the failure, or 0.
    int error() const { return error_; }

    // The same failure told about something: "CONTEXT: MESSAGE" ("notes.txt: cannot write").
    Failure about(const std::string& context) const {
        return Failure(context + ": " + message_, error_);
    }
    // The message with words of the program's after it, the error unchanged.
    Failure adding(const std::string& words) const { return Failure(message_ + words, error_); }

  private:
    std::string message_;
    int error_ = 0;
};

// The value of a successful operation, or why it failed.
template <typename T>
class [[nodiscard]] Result {
  public:
    // NOLINTNEXTLINE(google-explicit-constructor): a function returns its value as it is.
    Result(T value) : state_(std::move(value)) {}
    // NOLINTNEXTLINE(google-explicit-constructor): and its failure as it is.
    Result(Failure failure) : state_(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    T& value() & { return std::get<T>(state_); }
    const T& value() const& { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    // Only when not ok().
    const Failure& failure() const { return std::get<Failure>(state_); }

    // The value, or fallback when the operation failed.
    T valueOr(T fallback) && { return ok() ? std::get<T>(std::move(state_)) : std::move(fallback); }

  private:
    std::variant<T, Failure> state_;
};

// Whether an operation that gives no value succeeded, and if not, why.
template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): a function returns its failure as it is.
    Result(Failure failure) : failure_(std::move(failure)) {}

    bool ok() const { return !failure_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only when not ok().
    const Failure& failure() const { return *failure_; }
    // The failure's message, or the empty text on success.
    std::string message() const { return failure_ ? failure_->message() : std::string(); }

  private:
    std::optional<Failure> failure_;
};

// Not named Status, which X11's headers define as a macro.
using Outcome = Result<void>;

inline Failure Failure::ofError(int error) {
    return Failure(std::strerror(error), error);
}

}  // namespace zorvin
