/*
 * Counts fight outcomes per level and turns the counts into a Markdown table, tab-separated plot
 * lines and a list of broken bounds. LevelTally::Add does the counting, one call per fight; the
 * writers and CheckBounds only read the tallies, sharing Percent for the shares and Median for the
 * times. ReplaceSection stands apart and puts a finished text between two markers of a document.
 */
#include "app/report/Difficulty.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace app::report {

namespace {

// A level without fights yields 0 instead of a division by zero, so CheckBounds treats it as 0 %
// won.
double Percent(int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

// Rounds to a whole number, halves away from zero: 2 of 3 gives "67 %", 199 of 200 gives "100 %".
// No fights at all gives "-", which keeps them apart from a true 0 %.
std::string ShowPercent(int part, int whole) {
  return whole > 0 ? std::to_string(int(std::lround(Percent(part, whole)))) + " %" : "-";
}

std::string Fixed(double v, int digits) {
  if (std::isnan(v)) return "-";
  std::ostringstream out;
  out << std::fixed << std::setprecision(digits) << v;
  return out.str();
}

std::string Join(const std::vector<std::string>& items, const char* between) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : between) + s;
  return out;
}

}  // namespace

void LevelTally::Add(Outcome o, double seconds, size_t drawing, size_t drawings) {
  // The first call sizes both vectors with zeros; later calls change nothing as long as `drawings`
  // stays the same. `drawing` must be below `drawings`, since the indexing is unchecked.
  wonPerDrawing.resize(drawings);
  fightsPerDrawing.resize(drawings);
  ++fights;
  ++fightsPerDrawing[drawing];
  if (o == Outcome::NoResult) {
    ++unresolved;
    // Leaving here keeps unresolved fights out of `times`, so its size equals won + lost, and
    // fights equals won + lost + unresolved.
    return;
  }
  ++(o == Outcome::Won ? won : lost);
  if (o == Outcome::Won) ++wonPerDrawing[drawing];
  times.push_back(seconds);
}

// Takes a copy because sorting reorders it; the tally's times keep their order.
double Median(std::vector<double> values) {
  if (values.empty()) return std::nan("");
  std::sort(values.begin(), values.end());
  // For {1, 3, 10} mid is 1 and the median 3; for {1, 3, 10, 20} mid is 2 and the median (3 + 10)
  // / 2 = 6.5.
  const size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::string MarkdownTable(const std::vector<LevelTally>& rows, const Sample& sample) {
  std::ostringstream out;
  out << "Pilot: " << sample.pilot << "; drawings: " << Join(sample.drawings, ", ") << "; seeds 1 to "
      << sample.seeds << "; each fight cut " << Fixed(sample.cut, 0)
      << " s after driving begins. The median is of the seconds of driving to a result, won or lost.\n\n";
  out << "| Level | Fights | Won | Lost | No result | Median s |";
  // With a single drawing these columns would repeat the Won column. The same test guards the
  // heading, the rule below it and each row, so their column counts agree.
  if (sample.drawings.size() > 1)
    for (const std::string& d : sample.drawings) out << " Won: " << d << " |";
  out << "\n|---|---:|---:|---:|---:|---:|";
  if (sample.drawings.size() > 1)
    for (size_t i = 0; i < sample.drawings.size(); ++i) out << "---:|";
  out << "\n";
  for (const LevelTally& r : rows) {
    out << "| " << r.level << " | " << r.fights << " | " << ShowPercent(r.won, r.fights) << " | "
        << ShowPercent(r.lost, r.fights) << " | " << ShowPercent(r.unresolved, r.fights) << " | "
        << Fixed(Median(r.times), 1) << " |";
    if (sample.drawings.size() > 1)
      for (size_t d = 0; d < sample.drawings.size(); ++d)
        out << " "
            << (d < r.fightsPerDrawing.size() ? ShowPercent(r.wonPerDrawing[d], r.fightsPerDrawing[d]) : "-")
            << " |";
    out << "\n";
  }
  return out.str();
}

std::string PlotData(const std::vector<LevelTally>& rows) {
  std::ostringstream out;
  out << "# number\tlevel\twon %\tlost %\tno result %\tmedian s\n";
  for (size_t i = 0; i < rows.size(); ++i) {
    const LevelTally& r = rows[i];
    const double median = Median(r.times);
    // The missing median is spelled "NaN" here, since Fixed would write the table's "-" into a
    // numeric column.
    out << i + 1 << "\t" << r.level << "\t" << Fixed(Percent(r.won, r.fights), 1) << "\t"
        << Fixed(Percent(r.lost, r.fights), 1) << "\t" << Fixed(Percent(r.unresolved, r.fights), 1) << "\t"
        << (std::isnan(median) ? "NaN" : Fixed(median, 2)) << "\n";
  }
  return out.str();
}

std::vector<std::string> CheckBounds(const std::vector<LevelTally>& rows, const Bounds& bounds) {
  std::vector<std::string> broken;
  for (size_t i = 0; i < rows.size(); ++i) {
    const LevelTally& r = rows[i];
    const double won = Percent(r.won, r.fights), unresolved = Percent(r.unresolved, r.fights);
    // The first level must meet the stricter of two bounds: with the defaults, 80 % for it and 10
    // % for the later ones.
    const double least = i == 0 ? std::max(bounds.firstWon, bounds.everyWon) : bounds.everyWon;
    // Compares the unrounded share: 199 of 250 is 79.6 % and breaks a bound of 80, although the
    // message shows it as 80 %.
    if (won < least)
      broken.push_back(r.level + ": won " + ShowPercent(r.won, r.fights) + " of " + std::to_string(r.fights) +
                       " fights, below " + Fixed(least, 0) + " %");
    if (unresolved > bounds.unresolved)
      broken.push_back(r.level + ": " + std::to_string(r.unresolved) + " of " + std::to_string(r.fights) +
                       " fights without a result, above " + Fixed(bounds.unresolved, 0) + " %");
  }
  return broken;
}

void ReplaceSection(const std::filesystem::path& doc, const std::string& name, const std::string& body) {
  std::ifstream in(doc);
  if (!in) throw std::runtime_error(doc.string() + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  const std::string begin = "<!-- " + name + ":begin -->\n", end = "<!-- " + name + ":end -->";
  const size_t from = text.find(begin);
  // The end marker is searched for only after the begin marker. A missing begin carries npos over
  // into `to`, so one test covers both.
  const size_t to = from == std::string::npos ? from : text.find(end, from);
  if (to == std::string::npos)
    throw std::runtime_error(doc.string() + ": no section between \"" + begin.substr(0, begin.size() - 1) +
                             "\" and \"" + end + "\"");
  // Both markers stay. `body` needs its own final newline if the end marker is to remain on a line
  // of its own.
  text.replace(from + begin.size(), to - from - begin.size(), body);
  const std::filesystem::path temporary = doc.string() + ".new";
  // The unnamed stream is closed at the end of this statement, so the text is flushed before the
  // rename puts the new file in the document's place.
  std::ofstream(temporary) << text;
  std::filesystem::rename(temporary, doc);
}

}  // namespace app::report
