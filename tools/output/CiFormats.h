// lint's report in the forms CI systems read: SARIF 2.1.0 (code scanning and
// review bots), GitHub's workflow commands (annotations), JUnit XML (a test
// case per file) and GitLab's code quality JSON.
#pragma once

#include <string>

#include "output/Findings.h"
#include "output/Json.h"

namespace Sonalith::Tool {

// One run: the driver with every code as a rule, a result per finding with
// its region and fixes, suppressed findings with their suppressions, and
// files that cannot be read as notifications of the invocation.
Json sarifJson(const LintReport& report);

// "::error file=F,line=L,col=C,title=CODE::MESSAGE" per finding, then the
// summary line unless quiet.
std::string githubText(const LintReport& report);

// <testsuites> with one <testcase> per file: a <failure> when a finding
// reaches --fail-on, an <error> when it cannot be read, <skipped> when its
// root is not device_data.
std::string junitText(const LintReport& report);

// [{"description", "check_name", "fingerprint", "severity", "location"}].
Json gitlabJson(const LintReport& report);

}  // namespace Sonalith::Tool
