/*
 * Checks that ParseCommandLine fills each field of CommandLine from its option, and that each bad
 * argument list fails with one exact error message.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

TEST(CommandLineParsing, AcceptedArguments) {
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"-w", "--headless", "--frames", "300", "--home", "/tmp/h",
                                "--data", "d", "--input", "in.txt", "--screenshot", "s.png",
                                "--record", "rec.txt", "--level", "/l/one.xml", "--autoplay"},
                               &cl, &error))
      << error;
  EXPECT_TRUE(cl.windowed);
  EXPECT_TRUE(cl.headless);
  EXPECT_EQ(cl.frames, 300);
  EXPECT_EQ(cl.home, "/tmp/h");
  EXPECT_EQ(cl.data, "d");
  EXPECT_EQ(cl.inputFile, "in.txt");
  EXPECT_EQ(cl.screenshot, "s.png");
  EXPECT_EQ(cl.recordFile, "rec.txt");
  EXPECT_EQ(cl.levelFile, "/l/one.xml");
  EXPECT_TRUE(cl.autoplay);

  // Parsing no arguments into the same object after a full parse shows that the flags and the
  // frame count go back to their defaults instead of keeping the earlier values.
  ASSERT_TRUE(ParseCommandLine({}, &cl, &error));
  EXPECT_FALSE(cl.windowed);
  EXPECT_FALSE(cl.autoplay);
  EXPECT_EQ(cl.frames, 0);
}

TEST(CommandLineParsing, Rejected) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // -w is accepted only as the first argument. Value options refuse a missing or empty value, and
  // --frames needs a whole number of at least 1. Flags take no "=value", and option names are case
  // sensitive.
  const Case cases[] = {
      {{"--bogus"}, "unknown argument '--bogus'"},
      {{"--headless", "-w"}, "'-w' must be the first argument"},
      {{"-W"}, "unknown argument '-W'"},
      {{"--frames"}, "option '--frames' needs a value"},
      {{"--frames", "0"}, "'--frames' needs a whole number of at least 1, not '0'"},
      {{"--frames", "12x"}, "'--frames' needs a whole number of at least 1, not '12x'"},
      {{"--frames", "-3"}, "'--frames' needs a whole number of at least 1, not '-3'"},
      {{"--home"}, "option '--home' needs a value"},
      {{"--home", ""}, "option '--home' needs a value"},
      {{"--record", ""}, "option '--record' needs a value"},
      {{"--level"}, "option '--level' needs a value"},
      {{"--autoplay=1"}, "unknown argument '--autoplay=1'"},
  };
  for (const Case& c : cases) {
    CommandLine cl;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(c.args, &cl, &error)) << c.message;
    // The error is compared in full, not searched for within a longer text.
    EXPECT_EQ(error, c.message);
  }
}
