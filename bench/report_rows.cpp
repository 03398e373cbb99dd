#include "report_rows.h"

#include <optional>
#include <string>

#include "samples.h"

namespace {

// What an update figure must stay within; unset limits do not apply.
struct UpdateTargets {
  std::optional<double> floorRatio;
  std::optional<double> seconds;
  std::optional<double> bytes;
  std::optional<double> ncursesRatio;
  bool renderFasterThanNcurses = false;
  std::string peerName;
  std::optional<double> peerRatio;
  std::optional<double> peerSeconds;

  UpdateTargets& withinFloor(double ratio) {
    floorRatio = ratio;
    return *this;
  }
  UpdateTargets& under(double limit) {
    seconds = limit;
    return *this;
  }
  UpdateTargets& fewerBytesThan(double limit) {
    bytes = limit;
    return *this;
  }
  UpdateTargets& withinPeer(const std::string& peer, double ratio, double seconds) {
    peerName = peer;
    peerRatio = ratio;
    peerSeconds = seconds;
    return *this;
  }
  UpdateTargets& withinNcurses(double ratio) {
    ncursesRatio = ratio;
    return *this;
  }
  UpdateTargets& renderingFasterThanNcurses() {
    renderFasterThanNcurses = true;
    return *this;
  }
};

// Collects the targets of a line and the ones it misses.
class Verdict {
 public:
  void check(bool met, const std::string& target) {
    targets_ += (targets_.empty() ? "" : ", ") + target;
    if (!met) missed_ += (missed_.empty() ? "" : ", ") + target;
  }
  const std::string& targets() const { return targets_; }
  // Empty when there were no targets, which is not the same as "met"; otherwise the misses in the
  // order checked, such as "MISSED < 20 ms, <= hexedit".
  std::string result() const {
    if (targets_.empty()) return "";
    return missed_.empty() ? "met" : "MISSED " + missed_;
  }

 private:
  std::string targets_;
  std::string missed_;
};

// Counts in thousands, not in 1024s: 12000 gives "12 KB", 200 gives "200 B".
std::string byteLimit(double bytes) {
  return bytes >= 1000 ? formatNumber(bytes / 1000, 0) + " KB" : formatNumber(bytes, 0) + " B";
}

std::string ratioLimit(double ratio, const char* of) {
  return "<= " + formatNumber(ratio, 1) + "x " + of;
}

// The editor's figure beside the references'. Every update is held to at most ncurses' bytes
// and to leaving the screens the references leave.
ReportRow updateRow(const std::string& name, const UpdateFigure& figure, double floorSeconds,
                    const UpdateTargets& targets) {
  const double seconds = median(figure.seconds);
  const double bytes = median(figure.bytes);
  const double floorRatio = seconds / floorSeconds;
  Verdict verdict;
  if (targets.seconds) {
    verdict.check(seconds < *targets.seconds,
                  "< " + formatNumber(*targets.seconds * 1e3, 0) + " ms");
  }
  if (targets.floorRatio) {
    verdict.check(floorRatio <= *targets.floorRatio, ratioLimit(*targets.floorRatio, "floor"));
  }
  if (targets.peerRatio) {
    verdict.check(seconds <= *targets.peerRatio * *targets.peerSeconds,
                  ratioLimit(*targets.peerRatio, targets.peerName.c_str()));
  }
  if (targets.bytes) verdict.check(bytes < *targets.bytes, "< " + byteLimit(*targets.bytes));
  ReportRow row{name,
                formatDuration(seconds),
                formatNumber(floorRatio, 2),
                formatNumber(bytes, 0),
                "",
                "",
                "",
                "",
                "",
                "",
                "",
                ""};
  const ReferenceFigure& references = figure.references;
  if (!references.ncursesBytes.empty()) {
    const double ncursesBytes = median(references.ncursesBytes);
    const double renderSeconds = median(references.editorRenderSeconds);
    const double ncursesSeconds = median(references.ncursesSeconds);
    row.ncursesBytes = formatNumber(ncursesBytes, 0);
    row.ncursesRatio = formatNumber(bytes / ncursesBytes, 2);
    row.naiveBytes = formatNumber(median(references.naiveBytes), 0);
    row.renderTime = formatDuration(renderSeconds);
    row.ncursesTime = formatDuration(ncursesSeconds);
    row.naiveTime = formatDuration(median(references.naiveSeconds));
    verdict.check(references.samplesOverNcurses == 0, "<= ncurses");
    if (targets.ncursesRatio) {
      verdict.check(bytes <= *targets.ncursesRatio * ncursesBytes,
                    ratioLimit(*targets.ncursesRatio, "ncurses"));
    }
    if (targets.renderFasterThanNcurses) {
      verdict.check(renderSeconds < ncursesSeconds, "render < ncurses");
    }
  }
  // The floor and the peers are not replayed.
  const bool replayed = !references.ncursesBytes.empty() || !references.differences.empty();
  if (replayed) verdict.check(references.differences.empty(), "same screens");
  row.target = verdict.targets();
  row.verdict = verdict.result();
  return row;
}

ReportRow valueRow(const std::string& name, const std::string& value, const std::string& target,
                   std::optional<bool> met) {
  ReportRow row{name, value, "", "", "", "", "", "", "", "", target, ""};
  if (met) row.verdict = *met ? "met" : "MISSED " + target;
  return row;
}

std::string kibibytes(double value) { return formatNumber(value, 0) + " KiB"; }

// A program's resident, private dirty and anonymous memory at its first frame. The editor's
// anonymous memory is held to twice hexedit's, when hexedit was measured.
void addMemoryRows(std::vector<ReportRow>& rows, const std::string& program,
                   const MemoryFigure& memory, std::optional<double> anonymousLimit) {
  rows.push_back(
      valueRow(program + "resident", kibibytes(median(memory.residentKiB)), "", std::nullopt));
  rows.push_back(valueRow(program + "private dirty", kibibytes(median(memory.privateDirtyKiB)), "",
                          std::nullopt));
  const double anonymous = median(memory.anonymousKiB);
  if (!anonymousLimit) {
    rows.push_back(valueRow(program + "anonymous", kibibytes(anonymous), "", std::nullopt));
    return;
  }
  rows.push_back(valueRow(program + "anonymous", kibibytes(anonymous),
                          "<= 2.0x hexedit (" + kibibytes(*anonymousLimit) + ")",
                          anonymous <= *anonymousLimit));
}

// The pointer leads into `figures` and is good only as long as that is; null means the peer was
// not measured, which `reportRows` checks before each use.
const PeerFigures* peerNamed(const BenchFigures& figures, const std::string& name) {
  for (const PeerFigures& peer : figures.peers) {
    if (peer.name == name) return &peer;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> screenDifferenceLines(const BenchFigures& figures) {
  const std::pair<const char*, const UpdateFigure*> named[] = {
      {"start-up", &figures.startUp},        {"cursor move", &figures.cursorMove},
      {"page turn", &figures.pageTurn},      {"material key", &figures.materialKey},
      {"help screen", &figures.helpOpen},    {"help closed", &figures.helpClose},
      {"go-to prompt", &figures.goToPrompt}, {"go-to digit", &figures.goToDigit},
      {"go-to page", &figures.goToPage}};
  std::vector<std::string> lines;
  for (const auto& [name, figure] : named) {
    const std::vector<std::string>& differences = figure->references.differences;
    if (differences.empty()) continue;
    lines.push_back(std::string(name) + ": " + differences.front() + " (" +
                    std::to_string(differences.size()) + " updates in all)");
  }
  return lines;
}

std::vector<ReportRow> reportRows(const BenchFigures& figures) {
  const double floorStart = median(figures.floorStartUp.seconds);
  const double floorKey = median(figures.floorKey.seconds);
  const UpdateTargets anyKey;
  const PeerFigures* hexedit = peerNamed(figures, "hexedit");
  UpdateTargets startUpTargets =
      UpdateTargets{}.under(20e-3).fewerBytesThan(12000).withinNcurses(0.5);
  if (hexedit != nullptr) {
    startUpTargets.withinPeer("hexedit", 1.5, median(hexedit->startUp.seconds));
  }
  std::vector<ReportRow> rows{
      updateRow("start-up to first frame", figures.startUp, floorStart, startUpTargets),
      updateRow("cursor move (Right)", figures.cursorMove, floorKey,
                UpdateTargets{}.withinFloor(1.5).fewerBytesThan(200)),
      updateRow("page turn (Page Down)", figures.pageTurn, floorKey,
                UpdateTargets{}
                    .withinFloor(2.0)
                    .fewerBytesThan(6000)
                    .withinNcurses(0.5)
                    .renderingFasterThanNcurses()),
      updateRow("material key (3/4)", figures.materialKey, floorKey,
                UpdateTargets{}.withinFloor(1.5)),
      updateRow("help screen (F1)", figures.helpOpen, floorKey, anyKey),
      updateRow("help closed (x)", figures.helpClose, floorKey, anyKey),
      updateRow("go-to prompt (g)", figures.goToPrompt, floorKey, anyKey),
      updateRow("go-to digit (5/6)", figures.goToDigit, floorKey, anyKey),
      updateRow("go-to page (Enter)", figures.goToPage, floorKey, anyKey),
      updateRow("floor: start-up", figures.floorStartUp, floorStart, anyKey),
      updateRow("floor: key round trip", figures.floorKey, floorKey, anyKey),
  };
  for (const PeerFigures& peer : figures.peers) {
    rows.push_back(updateRow(peer.name + ": start-up", peer.startUp, floorStart, anyKey));
  }
  std::optional<double> anonymousLimit;
  if (hexedit != nullptr) anonymousLimit = 2.0 * median(hexedit->memory.anonymousKiB);
  addMemoryRows(rows, "first frame: ", figures.startUpMemory, anonymousLimit);
  for (const PeerFigures& peer : figures.peers) {
    addMemoryRows(rows, peer.name + ": ", peer.memory, std::nullopt);
  }
  rows.push_back(valueRow("binary, loaded sections",
                          kibibytes(static_cast<double>(figures.binaryBytes) / 1024), "",
                          std::nullopt));
  const double idle = median(figures.idlePercent);
  rows.push_back(valueRow("idle processor, " + std::to_string(kIdleSeconds) + " s",
                          formatNumber(idle, 2) + " %", "< 1 %", idle < 1));
  rows.push_back(valueRow("peak memory (VmHWM)", kibibytes(figures.peakKiB), "", std::nullopt));
  const double scripted = median(figures.scriptedSeconds);
  rows.push_back(valueRow("scripted edits, " + std::to_string(kScriptedKeys) + " keys",
                          formatDuration(scripted), "< 1 s", scripted < 1));
  rows.push_back(valueRow("scripted edits, keys/s", formatNumber(kScriptedKeys / scripted, 0), "",
                          std::nullopt));
  return rows;
}
