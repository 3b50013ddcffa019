#include "system_message.h"

std::string SystemMessageInSentence(std::string message) {
    while (!message.empty() &&
           (message.back() == '.' || message.back() == ' ' || message.back() == '\r' || message.back() == '\n')) {
        message.pop_back();
    }
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    if (!message.empty() && upper(message[0]) && (message.size() < 2 || !upper(message[1]))) {
        message[0] = static_cast<char>(message[0] - 'A' + 'a');
    }
    return message;
}
