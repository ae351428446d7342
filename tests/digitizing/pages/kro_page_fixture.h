#pragma once
// The Kro page of a stored session, measured with the scripted probe: a client
// with one bike frame of a chosen class and the active session in its folder,
// message boxes answered and recorded, the clock pinned.

#include "core/records/activity_kro_data.h"
#include "digitizing/bike_geometry.h"
#include "resources/resources.h"
#include "tests/digitizing/pages/scripted_probe.h"
#include "tests/shell/dialogs_fixture.h"

#include <QPushButton>

#include <vector>

namespace quarn::test {

class KroPageTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        initResources();
        installBikeGeometryMaker();
        frame.setFrameClass(0);
        sessionFolder = path(QStringLiteral("ann@example.com/Alpha/Morning"));
        store(session, sessionFolder, "info.session");
        GlobalData::instance()->activeSession = &session;
    }

    // `count` points 10 mm apart along x, from `start`.
    static std::vector<XYZ::vector3> line(int count, XYZ::vector3 start = {0.1, 0.2, 1.5}) {
        std::vector<XYZ::vector3> points;
        for (int i = 0; i < count; ++i) points.push_back({start.x + 0.01 * i, start.y, start.z});
        return points;
    }
    // One item traced with `count` points and accepted.
    void accepted(int count) {
        probe.runs.push_back({line(count), false, false});
        probe.menuAnswers.push_back({2, true});
    }
    // One item traced and then skipped in the probe menu.
    void skipped(int count) {
        probe.runs.push_back({line(count), false, false});
        probe.menuAnswers.push_back({0, true});
    }

    UserClient client;
    BikeFrame frame{&client};
    Session session{&frame, &client};
    QString sessionFolder;
    ScriptedProbe probe;
};

}  // namespace quarn::test
