/*
 * Assembles the 7300 command texts. Fixed commands are plain constants. Marker outputs and tool
 * definitions are built from a hardware id, a slot or a body name, wrapped around private output
 * formats that the device fills in for each frame.
 */
#include "tracker/t7300_commands.h"

namespace KZ::t7300 {

const char* const identify_handshake = "i0\rb0\ro0\ri1\r";
const char* const quiet = "i0\rb0\r";
const char* const information_query = "?c\r";
const char* const set_up = "i0\rb0\rtb 0 0 0 0\rosf\rgb0\rumm\rdi0\rda 1\r";
const char* const clear_outputs = "o0\r";
const char* const clear_tools = "tr\r";
const char* const frame_end_format = "ob \"__ %X\\n\"\r";
const char* const continuous_output = "b1\r";
const char* const single_frame_output = "b0\r";
const char* const request_frame = "d\r";
const char* const sv_mode_wired = "sv 3\r";
const char* const sv_mode_wireless = "sv 0\rdac 100\r";

namespace {
const char* const marker_format = " %1.1f %1.1f %1.1f %4X %1.3f\\n";
const char* const tool_position_format = " %1.1f %1.1f %1.1f %4X";
const char* const tool_first_axis_format = " %1.3f %1.3f %1.3f";
const char* const tool_second_axis_format = " %1.3f %1.3f %1.3f\\n";
}  // namespace

// For hardware id 5 and slot 2 the result is oe 5, then a quoted format that starts *2 followed by
// the marker fields, then a carriage return.
std::string marker_output_on(int hardware_id, int slot) {
    return "oe " + std::to_string(hardware_id) + " \"*" + std::to_string(slot) + " " + marker_format + "\"\r";
}

std::string marker_output_off(int hardware_id) {
    return "oe " + std::to_string(hardware_id) + " \"\"\r";
}

// Slot 0 gives 'A' and slot 2 gives 'C'.
char tool_letter(int body_slot) {
    return static_cast<char>('A' + body_slot);
}

// Returns one string holding four commands, each ended by a carriage return: the tool creation,
// then the output formats for position, first axis and second axis.
std::string tool_definition(char letter, const std::string& body_name) {
    const std::string c(1, letter);
    return "tc " + c + " " + body_name + "\r" + "op " + c + " \"" + c + " " + tool_position_format + "\"\r" + "ou " +
           c + " \"" + tool_first_axis_format + "\"\r" + "ov " + c + " \"" + tool_second_axis_format + "\"\r";
}

std::string tool_removal(char letter) {
    const std::string c(1, letter);
    return "tc " + c + "\rop0 " + c + "\r";
}

}  // namespace KZ::t7300
