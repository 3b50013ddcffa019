/*
 * Trims trailing points, blanks and line ends, then lowers a first capital.
 */
#include "platform/text/system_message.h"

#include "platform/text/letter_case.h"

std::string SystemMessageInSentence(std::string message) {
    while (!message.empty() &&
           (message.back() == '.' || message.back() == ' ' || message.back() == '\r' || message.back() == '\n')) {
        message.pop_back();
    }
    // A second capital marks an abbreviation, which is kept as written.
    if (!message.empty() && IsUpperCaseLetter(message[0]) && (message.size() < 2 || !IsUpperCaseLetter(message[1]))) {
        message[0] = LowerCaseLetter(message[0]);
    }
    return message;
}
