// SPDX-License-Identifier: GPL-3.0-or-later
// Exception: the base of every error the program raises, and the errors of
// the conversions and file services it relies on. Each carries its German
// message, ready for the error box.
#pragma once

#include <exception>
#include <string>

namespace quirindo {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
};

// A text that is no whole number: "'<text>' ist kein gültiger Integerwert".
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// An existing file that cannot be opened for reading.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be created (or replaced).
class EFCreateError : public Exception {
public:
    using Exception::Exception;
};

// Fewer bytes written than the text holds.
class EWriteError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace quirindo
