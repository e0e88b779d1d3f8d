/*
 * Fills and updates the names lists of the student dialogs and judges what is typed into them.
 * LoadNameList starts a list from the file, CheckTypedName tests a new name against it, and
 * SyncNameList later fits it to a newer state of the file.
 */
#include "students/StudentWidgets.h"

#include "base/AppContext.h"
#include "base/AppState.h"
#include "base/Platform.h"

#include <QLineEdit>

namespace vb {

void SyncNameList(QListWidget* list, const QStringList& names) {
    // Rows are walked from the bottom because takeItem shifts the later ones up. takeItem also
    // hands over the item, hence the delete.
    for (int row = list->count() - 1; row >= 0; --row)
        if (FindDuplicateName(names, list->item(row)->text()) < 0)
            delete list->takeItem(row);
    // The texts are gathered afresh for each name, so one just added counts and a repeated name
    // joins once.
    for (const QString& name : names)
        if (FindDuplicateName(ListTexts(list), name) < 0)
            AddSorted(list, name);
}

bool LoadNameList(AppContext& ctx, QListWidget* list) {
    const FileResult<QStringList> names =
        RunOnSharedFiles(ctx, QStringLiteral("Student Names"), [&ctx] {
            return ReadStudentNames(ctx.platform.files(), ctx.state.Program.DataFolder);
        });
    if (!names) {
        if (!names.error().busy)
            ctx.platform.messageBox(names.error().message, QStringLiteral("Student Names"),
                                    MsgIcon::Critical, MsgButtons::Ok);
        return false;
    }
    // Emptied only after a successful read; a failed one leaves the list as it was.
    list->clear();
    for (const QString& name : *names)
        AddSorted(list, name);
    return true;
}

TypedName CheckTypedName(AppContext& ctx, QListWidget* list, QLineEdit* box) {
    const QString typed = box->text();
    // The length counts blanks: "A" is ignored, while " A" has two characters and goes on to the
    // next checks.
    if (typed.size() < 2 || typed.trimmed().isEmpty())
        return TypedName::Ignored;
    const int duplicate = FindDuplicateName(ListTexts(list), typed);
    if (duplicate >= 0) {
        ctx.platform.messageBox(QStringLiteral("Your name has already been added"),
                                QStringLiteral("Duplicate Name"), MsgIcon::Information,
                                MsgButtons::Ok);
        list->setCurrentRow(duplicate);
        return TypedName::Duplicate;
    }
    if (const Status storable = CheckStudentName(typed); !storable) {
        ctx.platform.messageBox(storable.error(), QStringLiteral("Name Not Accepted"),
                                MsgIcon::Exclamation, MsgButtons::Ok);
        box->setFocus();
        return TypedName::Refused;
    }
    return TypedName::Accepted;
}

} // namespace vb
