#pragma once
// The compiled-in resources: icons, the brand picture, the assessment pictures,
// the two fonts and the style sheet, reached through ":/" paths.

namespace quarn {

// Registers every resource bundle of the library. A static library's bundles are
// only linked in when something calls this; call it once before loading ":/" paths.
void initResources();

}  // namespace quarn
