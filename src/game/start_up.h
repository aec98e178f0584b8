#pragma once

namespace bke {

// Start-up, the first flow point: font, graphics screen, random seed, DEMO
// from the command line, and the two palette entries the whole run uses.
void StartUp();

}  // namespace bke
