#pragma once

#include <string>

/**
 * The file name a save dialog offers: who the work is for and the day,
 * "Maria Souza 2026-03-14", so a salon's folder sorts by client and date
 * and nothing is written over by an unchanged default. Without a client
 * the photo's name stands in; without either, the program's.
 *
 * Characters no file system takes (/ \ : * ? " < > | and control codes)
 * become spaces; runs of spaces become one; the person's part is cut at a
 * whole character so the name stays valid UTF-8. No extension: the dialog
 * adds the one of the chosen format.
 */
class SuggestedName
{
public:
    static constexpr std::size_t kMaxPersonBytes = 80;

    static std::string Make(const std::string &client, const std::string &photo, int year, int month,
                            int day);
};
