/*
 * Turns the program's argument list into a CommandLine and holds the usage text. The parser resets
 * its output, then reads arguments from left to right. Options that take a value consume the next
 * argument, and "--check" takes every argument after it as a file. The first unknown or malformed
 * argument stops parsing with a message.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cstdlib>

namespace {
// Only text that starts with a digit is accepted, so signs and the leading spaces that strtol
// would skip are refused. For example, "+5" and " 5" fail, "007" gives 7, "5x" fails on the
// trailing character, and 0 or anything above 2000000000 fails, so the value always fits in an
// int.
bool ParseCount(const std::string& text, int* out) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  // strtol only sets errno when it fails, so a stale value left from earlier would otherwise
  // refuse a good number.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < 1 || v > 2000000000L) return false;
  *out = static_cast<int>(v);
  return true;
}
}  // namespace

// On false, `error` holds the message and `out` may be partly filled. On true, `error` is left
// untouched.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* out,
                      std::string* error) {
  *out = CommandLine();
  size_t i = 0;
  // "-w" counts only as the very first argument, exactly as written.
  if (!args.empty() && args[0] == "-w") {
    out->windowed = true;
    i = 1;
  }
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and advances `i`, so the loop does not read
    // that value again as an option. Any non-empty next argument is accepted, so "--home --help"
    // sets home to "--help".
    auto value = [&](std::string* dest) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        *error = "option '" + a + "' needs a value";
        return false;
      }
      *dest = args[++i];
      return true;
    };
    // Repeating an option is allowed: flags stay set, and a later value replaces an earlier one,
    // so "--frames 5 --frames 9" gives 9.
    if (a == "--help" || a == "-h") {
      out->help = true;
    } else if (a == "--version") {
      out->version = true;
    } else if (a == "--headless") {
      out->headless = true;
    } else if (a == "--autoplay") {
      out->autoplay = true;
    } else if (a == "--home") {
      if (!value(&out->home)) return false;
    } else if (a == "--data") {
      if (!value(&out->data)) return false;
    } else if (a == "--input") {
      if (!value(&out->inputFile)) return false;
    } else if (a == "--record") {
      if (!value(&out->recordFile)) return false;
    } else if (a == "--level") {
      if (!value(&out->levelFile)) return false;
    } else if (a == "--screenshot") {
      if (!value(&out->screenshot)) return false;
    } else if (a == "--frames") {
      std::string n;
      if (!value(&n)) return false;
      if (!ParseCount(n, &out->frames)) {
        *error = "'--frames' needs a whole number of at least 1, not '" + n + "'";
        return false;
      }
    } else if (a == "--check") {
      // Everything after "--check" is taken as a file name as written, even text that looks like
      // an option. The break then ends parsing.
      out->check.assign(args.begin() + static_cast<long>(i) + 1, args.end());
      if (out->check.empty()) {
        *error = "'--check' needs at least one file";
        return false;
      }
      break;
    } else if (a == "-w") {
      *error = "'-w' must be the first argument";
      return false;
    } else {
      *error = "unknown argument '" + a + "'";
      return false;
    }
  }
  return true;
}

std::string UsageText() {
  return "Usage: fleecewick [-w] [options]\n"
         "\n"
         "  -w               start in a window (only as the first argument)\n"
         "  --home DIR       keep settings, profiles and the log in DIR/Fleecewick\n"
         "                   instead of the user's data folder\n"
         "  --data DIR       read files.xml and Data/ from DIR\n"
         "  --headless       run without window or sound, on a virtual clock\n"
         "  --frames N       end after N presented frames (a normal shutdown)\n"
         "  --input FILE     scripted input, one event a line (headless or in a window)\n"
         "  --record FILE    write every input event of the run to FILE, for --input\n"
         "  --level FILE     play the level FILE after loading, then end the game\n"
         "  --autoplay       the built-in herder plays each level with the keys\n"
         "  --screenshot F   write the last frame as a PNG at shutdown\n"
         "  --check FILE...  check data files with the game's reader and exit\n"
         "  --help           show this text\n"
         "  --version        show the version\n"
         "\n"
         "During play, R (or the restart key of Fleecewick-extras.ini) restarts the\n"
         "level from its file at once; nothing of the abandoned run is recorded.\n"
         "Fleecewick-extras.ini beside Fleecewick.ini also sets the game speed\n"
         "(100, 85 or 70 percent of real time; headless runs ignore it).\n";
}
