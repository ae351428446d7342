#include "tracker/t7300_commands.h"

namespace KZ::t7300 {

const char* const identifyHandshake = "i0\rb0\ro0\ri1\r";
const char* const quiet = "i0\rb0\r";
const char* const informationQuery = "?c\r";
const char* const setUp = "i0\rb0\rtb 0 0 0 0\rosf\rgb0\rumm\rdi0\rda 1\r";
const char* const clearOutputs = "o0\r";
const char* const clearTools = "tr\r";
const char* const frameEndFormat = "ob \"__ %X\\n\"\r";
const char* const continuousOutput = "b1\r";
const char* const singleFrameOutput = "b0\r";
const char* const requestFrame = "d\r";
const char* const svModeWired = "sv 3\r";
const char* const svModeWireless = "sv 0\rdac 100\r";

namespace {
const char* const markerFormat = " %1.1f %1.1f %1.1f %4X %1.3f\\n";
const char* const toolPositionFormat = " %1.1f %1.1f %1.1f %4X";
const char* const toolFirstAxisFormat = " %1.3f %1.3f %1.3f";
const char* const toolSecondAxisFormat = " %1.3f %1.3f %1.3f\\n";
}  // namespace

std::string markerOutputOn(int hardwareId, int slot) {
    return "oe " + std::to_string(hardwareId) + " \"*" + std::to_string(slot) + " " + markerFormat + "\"\r";
}

std::string markerOutputOff(int hardwareId) {
    return "oe " + std::to_string(hardwareId) + " \"\"\r";
}

char toolLetter(int bodySlot) {
    return static_cast<char>('A' + bodySlot);
}

std::string toolDefinition(char letter, const std::string& bodyName) {
    const std::string c(1, letter);
    return "tc " + c + " " + bodyName + "\r"
         + "op " + c + " \"" + c + " " + toolPositionFormat + "\"\r"
         + "ou " + c + " \"" + toolFirstAxisFormat + "\"\r"
         + "ov " + c + " \"" + toolSecondAxisFormat + "\"\r";
}

std::string toolRemoval(char letter) {
    const std::string c(1, letter);
    return "tc " + c + "\rop0 " + c + "\r";
}

}  // namespace KZ::t7300
