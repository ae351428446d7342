#pragma once
// The command texts of the 7300 tracker's line protocol, exactly as written to
// the wire. Every command ends with a carriage return; "\\n" inside an output
// format is the two characters backslash and n, which the device itself expands
// to a line feed in what it sends back.

#include <string>

namespace KZ::t7300 {

// Sent to a port to learn whether a 7300 listens there: the device answers "Okay:".
extern const char* const identify_handshake;
// Puts the device at rest between exchanges.
extern const char* const quiet;
// Asks for the version, model, serial and date lines.
extern const char* const information_query;
// Sent once the device has identified itself.
extern const char* const set_up;
extern const char* const clear_outputs;
extern const char* const clear_tools;
// Makes every frame end with a "__ <hex frame number>" line.
extern const char* const frame_end_format;
extern const char* const continuous_output;
extern const char* const single_frame_output;
// Asks for one frame in single-frame mode.
extern const char* const request_frame;
extern const char* const sv_mode_wired;
extern const char* const sv_mode_wireless;

// Turns the output line of one hardware marker on; the device then reports it
// as "*<slot> x y z status time".
std::string marker_output_on(int hardware_id, int slot);
std::string marker_output_off(int hardware_id);

// The letter under which the device reports the tool of a body slot.
char tool_letter(int body_slot);
// Defines a tool and its output line "<letter> x y z status ux uy uz vx vy vz".
std::string tool_definition(char letter, const std::string& body_name);
std::string tool_removal(char letter);

}  // namespace KZ::t7300
