/*
 * Runs a program as a child process with standard input from /dev/null and standard output and
 * error written to two files in a fresh temporary folder, waits for it to end, and returns its
 * status and both outputs as a GameRun. RunGameProcess is this same path with the game executable
 * named by FLEECEWICK_EXE.
 */
#include "support/run_game.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/temp_dir.h"

GameRun RunGameProcess(const std::vector<std::string>& args,
                       const std::vector<std::string>& prefix,
                       const std::vector<std::string>& env) {
  return RunProgram(FLEECEWICK_EXE, args, prefix, env);
}

GameRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& prefix, const std::vector<std::string>& env) {
  GameRun run;
  TempDir io;
  const std::string outPath = io / "out", errPath = io / "err";
  // The prefix words come before the program, so with prefix {A, B} and args {x} the command line
  // is A B program x, and A is what execvp starts.
  std::vector<std::string> all = prefix;
  all.push_back(program);
  all.insert(all.end(), args.begin(), args.end());
  pid_t pid = ::fork();
  // Only the child takes this branch; it points descriptors 0, 1 and 2 at the files before exec,
  // so the program writes straight into them.
  if (pid == 0) {
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = ::open("/dev/null", O_RDONLY);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::dup2(in, 0);
    // Each setting is split at its first '=', so a value may itself contain '='.
    for (const std::string& setting : env) {
      size_t eq = setting.find('=');
      ::setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
    }
    std::vector<char*> argv;
    // argv points into the strings of `all`, which live on in this child until execvp replaces it.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A run killed by signal 9 gets 137, as a shell reports it; if neither case holds, status keeps
  // its default of -1.
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) run.status = 128 + WTERMSIG(status);
  // The files are read after waitpid, so they hold everything the child wrote.
  run.out = ReadFileBytes(outPath);
  run.err = ReadFileBytes(errPath);
  return run;
}
