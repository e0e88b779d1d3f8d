#pragma once

#include <QString>
#include <optional>
#include <type_traits>
#include <utility>

namespace vb {

// The one way the core reports failure: an operation that can fail returns a
// Result holding either its value or why it failed. The error is usually the
// message for the user, which names the file and the reason in clear words;
// where callers tell failures apart, it is a small struct of its own.
//
//     Result<QStringList> names = ReadStudentNames(fs, folder);
//     if (!names)
//         show(names.error());
//
// Status is a Result without a value.

// What a function returns on failure; converts to any Result.
template <class E = QString> struct Failure { E error; };
template <class E> Failure(E) -> Failure<E>;
Failure(const char*)->Failure<QString>;

template <class T, class E = QString> class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    template <class F> Result(Failure<F> failure) : error_(std::move(failure.error)) {}
    // A result whose error is of another kind that converts to E (a
    // FileError read as its message, say).
    template <class F>
    requires(!std::is_same_v<F, E> && std::is_convertible_v<const F&, E>)
        Result(const Result<T, F>& other) {
        if (other)
            value_ = other.value();
        else
            error_ = other.error();
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }

    // Only when !ok().
    const E& error() const { return error_; }

private:
    std::optional<T> value_;
    E error_{};
};

template <class E = QString> class [[nodiscard]] BasicStatus {
public:
    BasicStatus() = default;
    template <class F>
    BasicStatus(Failure<F> failure) : failed_(true), error_(std::move(failure.error)) {}
    // A status whose error is of another kind that converts to E.
    template <class F>
    requires(!std::is_same_v<F, E> && std::is_convertible_v<const F&, E>)
        BasicStatus(const BasicStatus<F>& other)
        : failed_(!other.ok()) {
        if (failed_)
            error_ = other.error();
    }
    // A failure carried over from a Result of another kind.
    template <class T> static BasicStatus of(const Result<T, E>& result) {
        return result ? BasicStatus() : BasicStatus(Failure<E>{result.error()});
    }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const E& error() const { return error_; }

private:
    bool failed_ = false;
    E error_{};
};

using Status = BasicStatus<QString>;

} // namespace vb
