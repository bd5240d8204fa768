#pragma once
// The message of the failure being handled, for the log lines of both libraries and the
// services: what() of a standard exception, else "unknown exception". Call it inside a
// catch block only.
#include <string>

std::string currentFailureText();
