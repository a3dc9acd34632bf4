// The difficulty report: every level played by a pilot with a few drawings over many seeds, tallied per
// level, written as a table and checked against the bounds the level set must keep.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/report/FightLog.h"

namespace app::report {

struct LevelTally {
  std::string level;
  int fights = 0, won = 0, lost = 0, unresolved = 0;
  std::vector<double> times;  // seconds of driving to each result
  std::vector<int> wonPerDrawing, fightsPerDrawing;

  void Add(Outcome o, double seconds, size_t drawing, size_t drawings);
};

/// The median, or NaN for none.
double Median(std::vector<double> values);

/// What the report is of, for the table's heading.
struct Sample {
  std::vector<std::string> drawings;
  std::string pilot;
  int seeds = 0;
  double cut = 0;
};

/// The table in Markdown, with a line that says what was played.
std::string MarkdownTable(const std::vector<LevelTally>& rows, const Sample& sample);
/// Tab-separated, one level a line (number, name, won, lost, no result in %, median s): the plot's data.
std::string PlotData(const std::vector<LevelTally>& rows);

struct Bounds {
  double firstWon = 80;   // % of the first level's fights won, at least
  double everyWon = 10;   // % of every level's fights won, at least
  double unresolved = 0;  // % of any level's fights without a result, at most
};

/// One line per bound a level breaks; none when the set keeps them all.
std::vector<std::string> CheckBounds(const std::vector<LevelTally>& rows, const Bounds& bounds);

/// Puts `body` between the lines `<!-- NAME:begin -->` and `<!-- NAME:end -->` of `doc`, keeping the rest;
/// a document without both lines is an error naming it.
void ReplaceSection(const std::filesystem::path& doc, const std::string& name, const std::string& body);

}  // namespace app::report
