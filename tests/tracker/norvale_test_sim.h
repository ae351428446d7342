#pragma once
// A simulated Norvale whose memory and streamed readings follow our own sensor
// model, as the tracker, diagnostics and start-up tests use it.

#include "tests/tracker/norvale_test_model.h"
#include "tests/tracker/sim/norvale_sim.h"

#include <memory>

namespace quarn::test {

inline NorvaleSimProtocol::Model norvaleSimModel() {
    NorvaleSimProtocol::Model model{};
    const auto ours = norvaleTestModel();
    for (std::size_t k = 0; k < model.size(); ++k) model[k] = ours[k].d;
    return model;
}

// Serial "NV-0042", info block page 0 and readings from the test model.
inline std::unique_ptr<NorvaleSimProtocol> norvaleWithTestModel(int channel = 0) {
    auto protocol = std::make_unique<NorvaleSimProtocol>();
    protocol->setInfoBlock(0, norvaleSimModel(), "NV-0042", 2021, 11, 5);
    protocol->model = norvaleSimModel();
    protocol->channel = channel;
    return protocol;
}

}  // namespace quarn::test
