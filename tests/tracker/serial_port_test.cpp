// KZ::serial_port against a recording fake library: argument checks, the order of
// library calls and the mapping of library results to the layer's result codes.

#include "tracker/serial_port.h"
#include "tests/tracker/fake_serial_library.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using quarn::test::FakeSerialLibrary;
using Calls = std::vector<std::string>;

// The set-up both drivers run while the port is closed.
void configure(KZ::serial_port& port) {
    // A full set of line and buffer settings. The first test shows that storing them on a closed
    // port makes no library call.
    port.set_baud_rate(115200);
    port.set_parity(0);
    port.set_data_bits(8);
    port.set_handshake_row(1);
    port.set_handshake_column(1);
    port.set_stop_bits(1);
    port.set_rx_buffer_size(16384);
    port.set_tx_buffer_size(100);
}

TEST(SerialPort, OpenFindsTheFirstFreeSlotAndAppliesTheStoredSettings) {
    FakeSerialLibrary library;
    // Slots 0 and 1 are busy, so open takes slot 2 whatever port number it is given.
    library.busySlots = {0, 1};
    KZ::serial_port port;
    configure(port);
    ASSERT_TRUE(library.calls.empty()) << "settings of a closed port only store values";

    EXPECT_EQ(port.open(5), KZ::serial_ok);
    // The buffer sizes in the open call are those stored by `configure`.
    EXPECT_EQ(library.calls, (Calls{"open 2 4 16384 100", "setLine 2 11 0 3 0 0"}));
    EXPECT_TRUE(port.is_open());
    EXPECT_EQ(port.slot(), 2);
    EXPECT_EQ(port.port_number(), 5);
    // A second open of the same port is refused without another library call.
    EXPECT_EQ(port.open(5), KZ::serial_already_open);
}

TEST(SerialPort, ArgumentsOutOfRangeAreRefusedWithoutTouchingTheLibrary) {
    FakeSerialLibrary library;
    KZ::serial_port port;
    struct Case {
        const char* what;
        std::function<int()> call;
        int expected;
    };
    const Case cases[] = {
        {"open(0)", [&] { return port.open(0); }, KZ::serial_bad_port},
        {"open(256)", [&] { return port.open(256); }, KZ::serial_bad_port},
        {"data bits 4", [&] { return port.set_data_bits(4); }, KZ::serial_bad_data_bits},
        {"data bits 9", [&] { return port.set_data_bits(9); }, KZ::serial_bad_data_bits},
        {"stop bits 0", [&] { return port.set_stop_bits(0); }, KZ::serial_bad_stop_bits},
        {"stop bits 3", [&] { return port.set_stop_bits(3); }, KZ::serial_bad_stop_bits},
        {"handshake row 4", [&] { return port.set_handshake_row(4); }, KZ::serial_failed},
        {"handshake column -1", [&] { return port.set_handshake_column(-1); }, KZ::serial_failed},
    };
    for (const Case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
    // None of the refused arguments reached the library.
    EXPECT_TRUE(library.calls.empty());

    // The refused values were not stored: the line is set with the defaults.
    ASSERT_EQ(port.open(1), KZ::serial_ok);
    // This is the same line setting a plain open makes in the failed-line-settings test, so none
    // of the refused values were stored.
    EXPECT_EQ(library.calls.back(), "setLine 0 7 0 3 0 4");
}

TEST(SerialPort, NoFreeSlot) {
    FakeSerialLibrary library;
    // Every slot is busy, so open fails before the library's open is called.
    for (int s = 0; s < quarn::platform::kSerialSlotCount; ++s) library.busySlots.insert(s);
    KZ::serial_port port;
    EXPECT_EQ(port.open(1), KZ::serial_no_free_slot);
    EXPECT_FALSE(port.is_open());
}

TEST(SerialPort, OpenFailuresMapLibraryCodes) {
    const std::pair<int, int> cases[] = {{2, KZ::serial_already_open},   {7, KZ::serial_bad_port},
                                         {28, KZ::serial_access_denied}, {31, KZ::serial_open_refused},
                                         {48, KZ::serial_open_failed},   {5, KZ::serial_failed}};
    for (const auto& [code, expected] : cases) {
        FakeSerialLibrary library;
        library.openResult = code;
        KZ::serial_port port;
        EXPECT_EQ(port.open(3), expected) << "library code " << code;
        // The raw library code is kept in last_error while open returns the mapped code.
        EXPECT_EQ(port.last_error(), code);
        EXPECT_FALSE(port.is_open());
        // With no buffer sizes set, open passes the defaults of 1024.
        EXPECT_EQ(library.calls, (Calls{"open 0 2 1024 1024"})) << "no line settings after a failed open";
    }
}

TEST(SerialPort, FailedLineSettingsAtOpenCloseTheSlotAgain) {
    FakeSerialLibrary library;
    // Open succeeds but setting the line fails, so the slot is closed and the line's error code is
    // reported.
    library.setLineResult = 7;
    KZ::serial_port port;
    EXPECT_EQ(port.open(1), KZ::serial_bad_port);
    EXPECT_EQ(library.calls, (Calls{"open 0 0 1024 1024", "setLine 0 7 0 3 0 4", "close 0"}));
    EXPECT_FALSE(port.is_open());
    EXPECT_EQ(port.last_error(), 7);
}

TEST(SerialPort, RateOutsideTheTableIsRegisteredAsTheCustomRate) {
    FakeSerialLibrary library;
    KZ::serial_port port;
    EXPECT_EQ(port.set_baud_rate(250000), KZ::serial_ok);
    ASSERT_EQ(port.open(1), KZ::serial_ok);
    // A rate outside the table is registered with setCustomRate before the line is set.
    EXPECT_EQ(library.calls, (Calls{"open 0 0 1024 1024", "setCustomRate 250000", "setLine 0 14 0 3 0 4"}));
}

TEST(SerialPort, SettingsOfAnOpenPortApplyAtOnceAndKeepTheOldValueOnFailure) {
    FakeSerialLibrary library;
    KZ::serial_port port;
    ASSERT_EQ(port.open(1), KZ::serial_ok);
    library.calls.clear();

    EXPECT_EQ(port.set_baud_rate(115200), KZ::serial_ok);
    // On an open port a setter calls setLine at once with all current values.
    EXPECT_EQ(library.calls, (Calls{"setLine 0 11 0 3 0 4"}));

    library.setLineResult = 9;
    // The same library code 9 becomes bad_baud_rate for the rate setter but serial_failed for
    // parity, as the next line shows.
    EXPECT_EQ(port.set_baud_rate(57600), KZ::serial_bad_baud_rate);
    EXPECT_EQ(port.last_error(), 9);
    EXPECT_EQ(port.set_parity(2), KZ::serial_failed) << "code 9 means -16 only for the rate";
    library.setLineResult = 3;
    EXPECT_EQ(port.set_stop_bits(2), KZ::serial_failed);

    library.setLineResult = 0;
    library.calls.clear();
    EXPECT_EQ(port.set_data_bits(7), KZ::serial_ok);
    EXPECT_EQ(port.last_error(), 0);
    // Only the data-bits field differs from the last successful setting. The refused rate 57600,
    // parity 2 and stop bits 2 were not kept, and the earlier 115200 remains.
    EXPECT_EQ(library.calls, (Calls{"setLine 0 11 0 2 0 4"})) << "refused values were not kept";

    // Buffer sizes can only be set while closed, so the open port keeps its default of 1024.
    EXPECT_EQ(port.set_rx_buffer_size(64), KZ::serial_already_open);
    EXPECT_EQ(port.set_tx_buffer_size(64), KZ::serial_already_open);
    EXPECT_EQ(port.rx_buffer_size(), 1024);
}

TEST(SerialPort, CloseMapsLibraryCodesAndAlwaysFreesThePort) {
    const std::pair<int, int> cases[] = {
        {0, KZ::serial_ok}, {2, KZ::serial_not_open}, {7, KZ::serial_bad_port}, {5, KZ::serial_failed}};
    for (const auto& [code, expected] : cases) {
        FakeSerialLibrary library;
        KZ::serial_port port;
        ASSERT_EQ(port.open(1), KZ::serial_ok);
        library.closeResult = code;
        EXPECT_EQ(port.close(), expected) << "library code " << code;
        // Whatever code the library returns, the port ends closed, with port number -1 and the raw
        // code kept.
        EXPECT_FALSE(port.is_open()) << "library code " << code;
        EXPECT_EQ(port.port_number(), -1);
        EXPECT_EQ(port.last_error(), code);
    }
}

TEST(SerialPort, DestroyingAnOpenPortClosesIt) {
    FakeSerialLibrary library;
    {
        KZ::serial_port port;
        ASSERT_EQ(port.open(1), KZ::serial_ok);
    }
    // The destructor closes the slot the port held.
    EXPECT_EQ(library.calls.back(), "close 0");
}

TEST(SerialPort, EveryCallOnAClosedPortIsNotOpen) {
    FakeSerialLibrary library;
    KZ::serial_port port;
    char buffer[4] = {};
    const std::function<int()> calls[] = {
        [&] { return port.write(4, buffer, 1); },
        [&] { return port.read(4, buffer, 1); },
        [&] { return port.write_string("x", 0); },
        [&] { return port.bytes_waiting(); },
        [&] { return port.purge(); },
        [&] { return port.control_51(); },
        [&] { return port.control_52(); },
        [&] { return port.control_53(); },
        [&] { return port.control_54(); },
        [&] { return port.close(); },
    };
    for (const auto& call : calls) EXPECT_EQ(call(), KZ::serial_not_open);
    // Each call is refused before reaching the library.
    EXPECT_TRUE(library.calls.empty());
}

TEST(SerialPort, TransferResultsMapToCountsAndCodes) {
    char buffer[8] = {};
    struct Case {
        const char* what;
        int library;
        int expected;
        std::function<int(KZ::serial_port&)> call;
    };
    const auto write = [&](KZ::serial_port& p) { return p.write(8, buffer, 1); };
    const auto read = [&](KZ::serial_port& p) { return p.read(8, buffer, 1); };
    const auto text = [&](KZ::serial_port& p) { return p.write_string("ab", 0); };
    const auto waiting = [&](KZ::serial_port& p) { return p.bytes_waiting(); };
    const auto wait = [&](KZ::serial_port& p) { return p.wait_for_bytes(30); };
    const auto purge = [&](KZ::serial_port& p) { return p.purge(); };
    const auto line = [&](KZ::serial_port& p) { return p.control_52(); };
    const Case cases[] = {
        {"write sent", 8, 8, write},
        {"write sent nothing", 0, KZ::serial_nothing_written, write},
        {"write failed", -1, KZ::serial_failed, write},
        {"read got bytes", 3, 3, read},
        {"read found nothing", 0, KZ::serial_failed, read},
        {"read failed", -1, KZ::serial_failed, read},
        {"text sent", 2, 2, text},
        {"text sent nothing", 0, KZ::serial_nothing_written, text},
        {"text failed", -1, KZ::serial_failed, text},
        {"nothing waiting", 0, 0, waiting},
        {"bytes waiting", 7, 7, waiting},
        {"waiting failed", -1, KZ::serial_failed, waiting},
        {"waited for nothing", 0, 0, wait},
        {"waited for bytes", 5, 5, wait},
        {"wait failed", -1, KZ::serial_failed, wait},
        {"gone while waiting", quarn::platform::kSerialDeviceGone, KZ::serial_device_gone, wait},
        {"purged", 0, KZ::serial_ok, purge},
        {"purge failed", -1, KZ::serial_failed, purge},
        {"line set", 0, KZ::serial_ok, line},
        {"line failed", -1, KZ::serial_failed, line},
    };
    for (const Case& c : cases) {
        FakeSerialLibrary library;
        KZ::serial_port port;
        ASSERT_EQ(port.open(1), KZ::serial_ok);
        library.transferResult = c.library;
        EXPECT_EQ(c.call(port), c.expected) << c.what;
    }
}

TEST(SerialPort, TransfersAreBracketedByTheirWaitMode) {
    FakeSerialLibrary library;
    KZ::serial_port port;
    ASSERT_EQ(port.open(1), KZ::serial_ok);
    library.transferResult = 1;
    library.calls.clear();
    char byte = 'x';
    port.write(1, &byte, 1);
    port.read(1, &byte, 0);
    port.control_52();
    port.control_54();
    port.control_53();
    port.control_51();
    // Each transfer sets the wait mode to its last argument, runs, and then sets it back to 0.
    // Modem line calls are not bracketed.
    EXPECT_EQ(library.calls,
              (Calls{"setWaitMode 0 1", "write 0 1", "setWaitMode 0 0", "setWaitMode 0 0", "read 0 1",
                     "setWaitMode 0 0", "modemLine 0 52", "modemLine 0 54", "modemLine 0 53", "modemLine 0 51"}));
}

}  // namespace
