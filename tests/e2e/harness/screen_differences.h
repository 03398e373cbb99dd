#pragma once

#include <string>

#include "support/expected_screen.h"

class PtySession;

// The cells where the session's screen differs from the expected one, at most `limit` of them,
// each with the expected and the shown character and attribute; empty when every cell matches.
std::string screenDifferences(const PtySession& session, const ExpectedScreen& expected,
                              int limit = 20);
