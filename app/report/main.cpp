// inkderby-levels: the level set's tools over the headless game. `difficulty` plays every configured level
// with a pilot and a few drawings over many seeds and reports the share won, lost and unresolved; `prove`
// searches each level's win and loss scripts at seed 1 and writes them as the level proofs.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include <CLI/CLI.hpp>

#include "app/report/Difficulty.h"
#include "app/report/LevelList.h"
#include "app/report/Prover.h"

namespace fs = std::filesystem;
using namespace app::report;

namespace {

// Options that both subcommands take. The parser writes straight into these fields, so the object
// must outlive parsing; the initial values hold for options not given.
struct Common {
  Game game;
  std::vector<std::string> drawingFiles;
  // hardware_concurrency() may return 0 when the count is unknown; at least one fight must run at
  // a time.
  int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
  double cut = 90;
};

void AddCommon(CLI::App& command, Common& c) {
  command.add_option("--game", c.game.binary, "The inkderby executable")
      ->required()
      ->check(CLI::ExistingFile);
  command.add_option("--assets", c.game.assets, "The assets folder")
      ->required()
      ->check(CLI::ExistingDirectory);
  // One value per --drawing: without allow_extra_args(false) the option would also swallow the
  // level names that follow it on a prove command line.
  command.add_option("--drawing", c.drawingFiles, "A drawing script (tools/drawings/NAME.jsonl); repeatable")
      ->required()
      ->allow_extra_args(false)
      ->check(CLI::ExistingFile);
  command.add_option("--jobs", c.jobs, "Fights played at once")->check(CLI::Range(1, 512));
  command.add_option("--cut", c.cut, "Seconds of driving after which a fight has no result")
      ->check(CLI::Range(1.0, 3600.0));
}

std::vector<Drawing> ReadDrawings(const Common& c) {
  std::vector<Drawing> out;
  for (const std::string& f : c.drawingFiles) out.push_back(ReadDrawing(f));
  return out;
}

// Reports about every tenth of the fights and the last one: for 45 the step is 4, giving 4, 8 and
// so on to 44, then 45. Below 10 fights the division gives 0, so the step is raised to 1, which
// also avoids a modulo by zero.
void ShowProgress(size_t done, size_t all) {
  if (done == all || done % std::max<size_t>(1, all / 10) == 0)
    std::cerr << "  " << done << " of " << all << " fights\n";
}

// The steady clock does not jump when the system time is changed, so the difference is a true
// duration.
double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Returns 0, or 1 when `check` is set and a level breaks the bounds. The fights run as one flat
// list of jobs, and their results are then folded into one row per level. Errors leave as
// exceptions, before any table is written if a fight failed.
int Difficulty(const Common& c, int seeds, const std::string& doc, const std::string& plotData, bool check,
               const Bounds& bounds, bool verbose) {
  const auto start = std::chrono::steady_clock::now();
  const std::vector<std::string> levels = ConfiguredLevels(fs::path(c.game.assets) / "config.json");
  const std::vector<Drawing> drawings = ReadDrawings(c);
  const std::vector<std::vector<long>> driving = DrivingFrames(c.game, levels, drawings, c.jobs);
  const Plan pilot = Chase();
  std::vector<FightJob> jobs;
  // The nesting of level, drawing and seed fixes each job's index; the tally below undoes it by
  // division, so the two must change together.
  for (size_t l = 0; l < levels.size(); ++l)
    for (size_t d = 0; d < drawings.size(); ++d)
      for (int seed = 1; seed <= seeds; ++seed)
        jobs.push_back({levels[l], uint32_t(seed), ComposeScript(drawings[d], pilot, driving[l][d]),
                        FightFrames(driving[l][d], c.cut)});
  std::cerr << "difficulty: " << jobs.size() << " fights, " << c.jobs << " at a time\n";
  const std::vector<FightRun> runs = RunFights(c.game, jobs, c.jobs, ShowProgress);

  std::vector<LevelTally> rows(levels.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    if (!runs[i].error.empty()) throw std::runtime_error(runs[i].error);
    // With 2 drawings and 20 seeds, run 65 belongs to level 65 / 40 = 1 and drawing 65 / 20 % 2 =
    // 1; its seed is 6.
    const size_t l = i / (drawings.size() * seeds), d = i / seeds % drawings.size();
    const FightLog& log = runs[i].log;
    rows[l].level = LevelName(levels[l]);
    rows[l].Add(log.Judge(c.cut), log.TimeToResult(), d, drawings.size());
    if (verbose)
      std::cout << rows[l].level << " " << drawings[d].name << " seed " << jobs[i].seed << ": "
                << OutcomeName(log.Judge(c.cut)) << " " << log.result << " " << log.cause << " " << log.by
                << " " << log.TimeToResult() << " s\n";
  }
  Sample sample{{}, pilot.name + " (drives at the nearest live enemy)", seeds, c.cut};
  for (const Drawing& d : drawings) sample.drawings.push_back(d.name);
  const std::string table = MarkdownTable(rows, sample);
  std::cout << table;
  if (!doc.empty()) ReplaceSection(doc, "difficulty", table);
  // The stream is a temporary, so the file is closed at the end of this statement.
  if (!plotData.empty()) std::ofstream(plotData) << PlotData(rows);
  std::cerr << "difficulty: " << runs.size() << " fights in " << std::fixed << std::setprecision(1)
            << Since(start) << " s of wall time\n";
  // The bounds are judged after the table and files are written, so a failing check still leaves
  // its report.
  if (!check) return 0;
  const std::vector<std::string> broken = CheckBounds(rows, bounds);
  for (const std::string& b : broken) std::cerr << "difficulty: out of bounds: " << b << "\n";
  if (broken.empty()) std::cerr << "difficulty: every level within bounds\n";
  return broken.empty() ? 0 : 1;
}

void Say(const std::string& text) { std::cerr << "prove: " << text << "\n"; }

// Returns 0 when each chosen level has both proofs, else 1. Proofs that were found are written
// either way, so a partly successful search still updates its files.
int ProveLevels(const Common& c, const std::vector<std::string>& wanted, const std::string& out) {
  const auto start = std::chrono::steady_clock::now();
  const std::vector<std::string> levels =
      PickLevels(ConfiguredLevels(fs::path(c.game.assets) / "config.json"), wanted);
  std::vector<LevelProofs> proofs = Prove(c.game, levels, ReadDrawings(c), c.jobs, c.cut, Say);
  std::vector<std::string> unproven;
  for (const LevelProofs& p : proofs) {
    const std::string name = LevelName(p.level);
    std::string missing;
    // The pairs hold pointers to the optionals, which avoids copying whole scripts and logs:
    // *proof is the optional and **proof the Proof in it.
    for (const auto& [outcome, proof] : {std::pair{"win", &p.win}, std::pair{"lose", &p.lose}}) {
      // Skipping the write here is what leaves an earlier proof file untouched. A level with
      // neither proof collects "no win, no loss".
      if (!*proof) {
        std::cout << name << " " << outcome << ": none found\n";
        missing +=
            std::string(missing.empty() ? "" : ", ") + (std::string(outcome) == "win" ? "no win" : "no loss");
        continue;
      }
      // The name joins the level's stem and the outcome, as in level3.win.jsonl; an existing file
      // is overwritten.
      std::ofstream(fs::path(out) / (name + "." + outcome + ".jsonl")) << (*proof)->script;
      std::cout << name << " " << outcome << ": " << Describe(**proof);
      // A win of rank 0 or 1 is still written as a proof, but marked in the output.
      if (std::string(outcome) == "win" && WinRank((*proof)->log) < 2)
        std::cout << "  [not all by the player's weapon]";
      std::cout << "\n";
    }
    if (!missing.empty()) unproven.push_back(name + " (" + missing + ")");
  }
  std::cerr << "prove: " << levels.size() << (levels.size() == 1 ? " level in " : " levels in ") << std::fixed
            << std::setprecision(1) << Since(start) << " s of wall time\n";
  if (unproven.empty()) return 0;
  std::string names;
  for (const std::string& u : unproven) names += (names.empty() ? "" : ", ") + u;
  std::cerr << "prove: cannot prove " << names << "; the old proofs of those are left as they were\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"The level set's tools over the headless game: the difficulty report and the level prover"};
  // Exactly one subcommand must be given, which lets both share one Common and makes the plain
  // either-or choice after parsing enough.
  app.require_subcommand(1);
  Common common;

  CLI::App* difficulty = app.add_subcommand("difficulty", "Play every configured level with the chase pilot");
  AddCommon(*difficulty, common);
  int seeds = 20;
  std::string doc, plotData;
  bool check = false, verbose = false;
  // The bounds have an effect only together with --check.
  Bounds bounds;
  difficulty->add_option("--seeds", seeds, "Seeds 1 to N for each drawing")->check(CLI::Range(1, 100000));
  difficulty->add_option("--doc", doc, "Write the table into this document's difficulty section");
  difficulty->add_option("--plot-data", plotData, "Write the plot's data (tab-separated) here");
  difficulty->add_flag("--check", check, "Exit 1 when a level is out of the bounds");
  difficulty->add_option("--first-won", bounds.firstWon, "Bound: % of the first level won, at least");
  difficulty->add_option("--every-won", bounds.everyWon, "Bound: % of every level won, at least");
  difficulty->add_option("--unresolved", bounds.unresolved, "Bound: % of fights without a result, at most");
  difficulty->add_flag("--verbose", verbose, "Print every fight's outcome");

  CLI::App* prove =
      app.add_subcommand("prove", "Search a winning and a losing script for each level at seed 1");
  AddCommon(*prove, common);
  std::vector<std::string> wanted;
  std::string out;
  // The folder must exist already, since opening an output file does not create directories.
  prove->add_option("--out", out, "The proofs' folder")->required()->check(CLI::ExistingDirectory);
  // Positional, so names follow without a flag; an empty list makes PickLevels return the full
  // configuration.
  prove->add_option("levels", wanted, "Levels to prove (paths or names); all configured ones when none");

  // On a usage error or a help request this macro returns from main, so no fight starts with
  // half-read options.
  CLI11_PARSE(app, argc, argv);
  // Exceptions from either tool end here with code 2, which a calling script can tell from 1, the
  // code for broken bounds or missing proofs.
  try {
    // A subcommand converts to true when it was given on the command line.
    if (*difficulty) return Difficulty(common, seeds, doc, plotData, check, bounds, verbose);
    return ProveLevels(common, wanted, out);
  } catch (const std::exception& e) {
    std::cerr << "inkderby-levels: " << e.what() << "\n";
    return 2;
  }
}
