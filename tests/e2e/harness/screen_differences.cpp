#include "harness/screen_differences.h"

#include <cstdio>
#include <optional>

#include "harness/pty_session.h"

namespace {

// Two hex digits, background first: colour 15 on 1 reads "1Fh".
std::string describeAttribute(std::optional<std::uint8_t> attribute) {
  if (!attribute) return "(not a PC colour pair)";
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", *attribute);
  return text;
}

std::string describeCell(char32_t character, std::optional<std::uint8_t> attribute) {
  char text[16];
  // Control and non-ASCII characters would be unreadable in a report, so they appear as code
  // points.
  if (character >= 0x20 && character < 0x7F) {
    std::snprintf(text, sizeof text, "'%c'", static_cast<char>(character));
  } else {
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
  }
  return text + (" " + describeAttribute(attribute));
}

}  // namespace

std::string screenDifferences(const PtySession& session, const ExpectedScreen& expected,
                              int limit) {
  std::string report;
  int found = 0;
  for (int row = 1; row <= expected.rows(); ++row) {
    for (int column = 1; column <= expected.columns(); ++column) {
      const char32_t shownCharacter = session.cell(row, column).character;
      const std::optional<std::uint8_t> shownAttribute = session.attribute(row, column);
      const char wantedCharacter = expected.character(row, column);
      const std::uint8_t wantedAttribute = expected.attribute(row, column);
      if (shownCharacter == static_cast<unsigned char>(wantedCharacter) &&
          shownAttribute == wantedAttribute) {
        continue;
      }
      if (++found > limit) continue;
      report += "row " + std::to_string(row) + " column " + std::to_string(column) + ": expected " +
                describeCell(static_cast<unsigned char>(wantedCharacter), wantedAttribute) +
                ", shown " + describeCell(shownCharacter, shownAttribute) + "\n";
    }
  }
  if (found > limit) report += "and " + std::to_string(found - limit) + " more cells\n";
  return report;
}
