/*
 * Runs the batch command inside the test process and hands back its status with everything it
 * printed. Each runner gives cli::RunCli temporary files as its streams through a
 * cli::Environment, then passes the output and message files to DrainFile, which turns them into
 * strings and closes them. The input variant fills a third file first and closes it itself.
 */
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace tessarin::testing_support {

// What one run of the batch command printed and returned.
struct CliResult {
  int status;
  std::string out;
  std::string err;
};

// Takes over the file: it is closed here, so a stream can be drained once and not used afterwards.
inline std::string DrainFile(std::FILE* file) {
  std::rewind(file);
  std::string text;
  // c is an int so that EOF stays distinct from a 0xFF byte.
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

// Runs the batch command with its output and messages captured.
inline CliResult RunCliCaptured(const std::vector<std::string>& args, const std::string& appPath,
                                PasswordStore& passwords, const char* sourceDateEpoch = nullptr,
                                const cli::CommandTable& commands = cli::Commands(),
                                std::chrono::milliseconds siteLockWait = std::chrono::seconds(5)) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = cli::RunCli(
      args, cli::Environment{appPath, passwords, out, err, sourceDateEpoch, siteLockWait}, commands);
  return {status, DrainFile(out), DrainFile(err)};
}

// The same with `input` as its standard input (for --password-stdin).
inline CliResult RunCliWithInput(const std::vector<std::string>& args, const std::string& appPath,
                                 PasswordStore& passwords, const std::string& input) {
  std::FILE* in = std::tmpfile();
  std::fputs(input.c_str(), in);
  // Without this the command would start reading at the end of the text.
  std::rewind(in);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  cli::Environment env{appPath, passwords, out, err};
  env.in = in;
  const int status = cli::RunCli(args, env);
  std::fclose(in);
  return {status, DrainFile(out), DrainFile(err)};
}

}  // namespace tessarin::testing_support
