#pragma once

class PrintHost;
class QPrinter;

/**
 * The message a print command or the print options window shows when a job
 * did not reach the printer or the file. Kept apart from the commands so the
 * windows the commands open can report failures without including them.
 */
class PrintFailure
{
public:
    static void Report(PrintHost &host, const QPrinter &printer);
};
