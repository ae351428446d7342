#pragma once
// The descriptions of the assessment pages, one function per page. Each
// description is built once and lives as long as the program.

#include "assessment/page_description.h"

namespace quarn {

// The interview and the seated and kneeling measurements at the front.
const PageDescription& injuryHistoryPage();
const PageDescription& experiencePage();
const PageDescription& ischialTuberosityPage();
const PageDescription& kneelingForefootPage();

// The standing tests.
const PageDescription& footStructurePage();
const PageDescription& kneePositionPage();
const PageDescription& levelPelvisPage();

// The closing tests: balance on one leg, the core and the Q-angle.
const PageDescription& oneThirdKneeBendPage();
const PageDescription& coreStrengthPage();
const PageDescription& qAnglePage();

}  // namespace quarn
