/*
 * Keeps one hook table for the whole program, replaced as a whole.
 */
#include "sonar/records/sonar_record_hooks.h"

namespace {
constinit tSonarRecordHooks gHooks;
} // namespace

const tSonarRecordHooks& SonarRecordHooks() { return gHooks; }
void SetSonarRecordHooks(const tSonarRecordHooks& hooks) { gHooks = hooks; }
