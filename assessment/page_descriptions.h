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

// The posture and mobility tests: spine, shoulder blades, neck, shoulders, foot
// rotation and the straight leg raise.
const PageDescription& spineCurvaturePage();
const PageDescription& scapularPositionPage();
const PageDescription& spinalFlexibilityPage();
const PageDescription& cervicalSpinePage();
const PageDescription& shoulderFlexionPage();
const PageDescription& footRotationPage();
const PageDescription& straightLegRaisePage();

// The tests of the hips and legs on the table: hip and ankle flexion, leg and
// bone lengths and the two Thomas tests.
const PageDescription& hipFlexionPage();
const PageDescription& ankleFlexionPage();
const PageDescription& legLengthDiscrepancyPage();
const PageDescription& tibialTuberosityPage();
const PageDescription& thomasTestITPage();
const PageDescription& thomasTestQuadHipPage();

// The closing tests: balance on one leg, the core and the Q-angle.
const PageDescription& oneThirdKneeBendPage();
const PageDescription& coreStrengthPage();
const PageDescription& qAnglePage();

}  // namespace quarn
