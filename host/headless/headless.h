// Headless mode: the emulator without a display, driven by a script through the same
// front-end core and interrupt path as the mouse, taking PNG screenshots.
#pragma once

#include "host/frontend/script.h"

#include <string>
#include <vector>

// Reads and checks a whole script ("-" reads standard input). False with
// "<file>:<line>: <problem>" (or "<file>: <reason>" when it cannot be read) in error.
bool LoadHeadlessScript(const std::string& path, std::vector<tScriptStep>& steps, std::string& error);

// Runs the steps on the started unit; the end of the script acts as 'quit'. Returns the
// exit status: 0 after power-off, 1 when the unit did not power off within 20 s of a
// quit (or a step failed, such as a screenshot that could not be written: named on
// standard error as "<script>:<line>: <problem>").
int RunHeadless(const std::vector<tScriptStep>& steps, const std::string& scriptPath, bool virtualTime);
