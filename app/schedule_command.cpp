/*
 * Opens the drawing, builds its pipe schedule and formats it as JSON, Markdown or CSV, where any
 * format word other than json or md gives CSV. With no output path the text goes to the console as
 * the answer; otherwise cadhostReplaceFile writes it, and an empty error from it is replaced by a
 * generic cannot-be-written message.
 */
#include "app/schedule_command.h"

#include "app/console.h"
#include "app/document.h"
#include "app/pipe_schedule.h"
#include "app/schedule_formats.h"
#include "host/filer/safe_file.h"

int runScheduleCommand(Console& console, const ScheduleOptions& options)
{
    Document document;
    std::string error;
    if (!document.open(options.drawing, &error))
        return console.fail(error);
    Schedule schedule = makeSchedule(document.db());
    std::string text = options.format == "json" ? scheduleJson(schedule)
                       : options.format == "md" ? scheduleMarkdown(schedule)
                                                : scheduleCsv(schedule);
    if (options.output.empty()) {
        console.answer(text);
        return 0;
    }
    if (cadhostReplaceFile(options.output, text, &error) != Acad::eOk)
        return console.fail(error.empty() ? options.output + ": cannot be written" : error);
    return 0;
}
