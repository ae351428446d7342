#pragma once
// The command texts of the 7300 tracker's line protocol, exactly as written to
// the wire. Every command ends with a carriage return; "\\n" inside an output
// format is the two characters backslash and n, which the device itself expands
// to a line feed in what it sends back.

#include <string>

namespace KZ::t7300 {

// Switches output off, stops continuous frames and asks for the "Okay:" reply.
extern const char* const identifyHandshake;
// Output off and continuous frames off.
extern const char* const quiet;
// Asks for the version, model, serial and date lines.
extern const char* const informationQuery;
// Configures units, formats and reporting once the device has identified itself.
extern const char* const setUp;
extern const char* const clearOutputs;
extern const char* const clearTools;
// Makes every frame end with a "__ <hex frame number>" line.
extern const char* const frameEndFormat;
extern const char* const continuousOutput;
extern const char* const singleFrameOutput;
// Asks for one frame in single-frame mode.
extern const char* const requestFrame;
extern const char* const svModeWired;
extern const char* const svModeWireless;

// Turns the output line of one hardware marker on; the device then reports it
// as "*<slot> x y z status time".
std::string markerOutputOn(int hardwareId, int slot);
std::string markerOutputOff(int hardwareId);

// The letter under which the device reports the tool of a body slot.
char toolLetter(int bodySlot);
// Defines a tool and its output line "<letter> x y z status ux uy uz vx vy vz".
std::string toolDefinition(char letter, const std::string& bodyName);
std::string toolRemoval(char letter);

}  // namespace KZ::t7300
