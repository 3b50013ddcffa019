#pragma once

// True when this Windows program runs under Wine, which stands in for
// Windows in the tests and differs from it in a few measured ways.
bool RunningUnderWine();
