// The registry behind onThreadStart/onThreadEnd/onProgramEnd (program.h).
#pragma once

namespace rt::hooks {

void runThreadStart();
void runThreadEnd();    // last registered first
void runProgramEnd();   // last registered first

}  // namespace rt::hooks
