#pragma once

#include <QString>
#include <utility>
#include <variant>

#include "common/PersonInterface.h"

namespace tavlo {

// Why a piece of work failed: the program's own message and, under it, the real cause
// (the file, the system's error), which may be empty. The icon says how the person is
// told: most failures are errors, a few (a node not found) only warnings.
struct Failure {
    QString message;
    QString cause = {};
    PersonInterface::Icon icon = PersonInterface::Icon::Error;

    // The message with its cause on the next line, as the person reads it.
    QString Text() const;
};

// What a piece of work gives back: its value, or the failure that stopped it. The core
// tells the person nothing itself; the shell and tavlo-cli tell the failure. A failure
// that callers tell apart by kind is a Failure with that kind beside it (Reason).
template <class T, class Reason = Failure>
class [[nodiscard]] Outcome {
  public:
    Outcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Outcome(Reason failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool Ok() const { return state_.index() == 0; }
    explicit operator bool() const { return Ok(); }

    // Only on success.
    T& Value() & { return std::get<0>(state_); }
    const T& Value() const& { return std::get<0>(state_); }
    T&& Value() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }

    // Only on failure.
    const Reason& Why() const { return std::get<1>(state_); }

  private:
    std::variant<T, Reason> state_;
};

// Work that gives back nothing but whether it succeeded.
template <class Reason>
class [[nodiscard]] Outcome<void, Reason> {
  public:
    Outcome() = default;
    Outcome(Reason failure) : failure_(std::move(failure)), failed_(true) {}

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }
    // Only on failure.
    const Reason& Why() const { return failure_; }

  private:
    Reason failure_;
    bool failed_ = false;
};

using Done = Outcome<void>;

}  // namespace tavlo
