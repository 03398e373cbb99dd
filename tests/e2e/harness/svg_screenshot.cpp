#include "harness/svg_screenshot.h"

#include <sstream>
#include <vector>

#include "harness/pty_session.h"

namespace {

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 18;
constexpr int kFontSize = 15;
constexpr int kBaseline = 14;  // from the top of the cell

// A cell as it looks, with reverse video already applied.
struct ShownCell {
  std::string text;  // UTF-8
  Rgb foreground;
  Rgb background;
  bool bold = false;

  bool blank() const { return text == " "; }
  bool sameInk(const ShownCell& other) const {
    return foreground == other.foreground && bold == other.bold;
  }
};

std::vector<ShownCell> shownRow(const PtySession& session, int row) {
  std::vector<ShownCell> cells;
  for (int column = 1; column <= session.columns(); ++column) {
    const ScreenCell cell = session.cell(row, column);
    cells.push_back({session.text(row, column, 1), cell.reverse ? cell.background : cell.foreground,
                     cell.reverse ? cell.foreground : cell.background, cell.bold});
  }
  return cells;
}

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// One rectangle for each run of cells with the same background.
void addBackgrounds(std::ostream& svg, const std::vector<ShownCell>& cells, int y) {
  for (std::size_t first = 0; first < cells.size();) {
    std::size_t end = first + 1;
    while (end < cells.size() && cells[end].background == cells[first].background) ++end;
    svg << "<rect x=\"" << first * kCellWidth << "\" y=\"" << y << "\" width=\""
        << (end - first) * kCellWidth << "\" height=\"" << kCellHeight << "\" fill=\""
        << cells[first].background << "\"/>\n";
    first = end;
  }
}

// One text for each run of non-blank cells in the same ink, stretched to the run's cells so
// that the characters keep to the grid whatever the font's own widths.
void addTexts(std::ostream& svg, const std::vector<ShownCell>& cells, int y) {
  for (std::size_t first = 0; first < cells.size();) {
    if (cells[first].blank()) {
      ++first;
      continue;
    }
    std::size_t end = first + 1;
    while (end < cells.size() && !cells[end].blank() && cells[end].sameInk(cells[first])) ++end;
    std::string text;
    for (std::size_t index = first; index < end; ++index) text += cells[index].text;
    svg << "<text x=\"" << first * kCellWidth << "\" y=\"" << y + kBaseline << "\" fill=\""
        << cells[first].foreground << "\"" << (cells[first].bold ? " font-weight=\"bold\"" : "")
        << " textLength=\"" << (end - first) * kCellWidth << "\" lengthAdjust=\"spacingAndGlyphs\">"
        << escaped(text) << "</text>\n";
    first = end;
  }
}

}  // namespace

std::string svgScreenshot(const PtySession& session) {
  const int width = session.columns() * kCellWidth;
  const int height = session.rows() * kCellHeight;
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << ' ' << height
      << "\" font-family=\"monospace\" font-size=\"" << kFontSize << "\">\n";
  std::vector<std::vector<ShownCell>> rows;
  for (int row = 1; row <= session.rows(); ++row) rows.push_back(shownRow(session, row));
  // All backgrounds first, so that no row's boxes cover the descenders of the row above.
  for (std::size_t row = 0; row < rows.size(); ++row) {
    addBackgrounds(svg, rows[row], static_cast<int>(row) * kCellHeight);
  }
  for (std::size_t row = 0; row < rows.size(); ++row) {
    addTexts(svg, rows[row], static_cast<int>(row) * kCellHeight);
  }
  svg << "</svg>\n";
  return svg.str();
}
