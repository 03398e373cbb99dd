#include "platform/terminal/counted_sequences.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace {

struct DecimalForm {
  std::string prefix;
  std::string suffix;
  int offset;  // what the number is more than the count

  // Over `text`, whose room is kept for the next count.
  void write(std::string& text, int count) const {
    char number[12];
    text.assign(prefix);
    text.append(number, std::to_chars(number, number + sizeof number, count + offset).ptr);
    text += suffix;
  }
};

// Whether the format uses its parameters only as themselves give or take constants, written
// in decimal or as characters. With nothing else (a condition, a product, a padded width), a
// sequence that agrees with a form for two counts agrees with it for every count.
bool onlyAddsConstants(std::string_view format) {
  constexpr std::string_view kLinear = "%+-idc";
  for (std::size_t at = format.find('%'); at != std::string_view::npos && at + 1 < format.size();
       at = format.find('%', at)) {
    const char directive = format[at + 1];
    if (directive == 'p') {
      at += 3;  // %p1
    } else if (directive == '\'') {
      at += 4;  // %'c'
    } else if (directive == '{') {
      at = format.find('}', at);  // %{12}
      if (at == std::string_view::npos) return false;
    } else if (kLinear.find(directive) != std::string_view::npos) {
      at += 2;
    } else {
      return false;
    }
  }
  return true;
}

// The form the sequence for the last count reads as, if the first count's agrees with it.
std::optional<DecimalForm> decimalFormOf(const CountedSequence& sequence, int first, int last) {
  const std::string sample = sequence(last);
  for (int offset : {0, 1, -1}) {
    const std::string number = std::to_string(last + offset);
    const std::size_t at = sample.find(number);
    if (at == std::string::npos) continue;
    DecimalForm form{sample.substr(0, at), sample.substr(at + number.size()), offset};
    std::string written;
    form.write(written, first);
    if (written == sequence(first)) return form;
  }
  return std::nullopt;
}

}  // namespace

void appendEveryCount(SequenceList& list, const char* format, const CountedSequence& sequence,
                      int first, int last) {
  std::optional<DecimalForm> form;
  if (format != nullptr && onlyAddsConstants(format)) form = decimalFormOf(sequence, first, last);
  if (!form) {
    for (int count = first; count <= last; ++count) list.append(sequence(count));
    return;
  }
  std::string text;
  for (int count = first; count <= last; ++count) {
    form->write(text, count);
    list.append(text);
  }
}
