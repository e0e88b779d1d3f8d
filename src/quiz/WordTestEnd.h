#pragma once

#include "base/Shell.h"
#include "practice/Session.h"

class QWidget;

namespace vb {

struct AppContext;

// The end of a word test after its window has closed: the save question when
// anything was answered, then the results window when anything was wrong
// (which takes the test's hold on the menus and gives them back), else the
// hold released and the five main menus enabled, each unless another open
// activity holds it.
void FinishWordTest(AppContext& ctx, const SessionResult& result, MenuHold hold);
// The last answer of a word test: the score message (with a line on what the
// options forgave and the learner overruled, when anything), the window
// closed, Test and Settings given back, then FinishWordTest.
void EndWordTest(AppContext& ctx, QWidget* form, const SessionResult& result, MenuHold hold);
// Quit in a word test: once only (`ended` guards it), the window closed,
// then FinishWordTest. The context is a copy, as closing deletes the form.
void QuitWordTest(bool& ended, AppContext ctx, QWidget* form, const SessionResult& result,
                  MenuHold& hold);

} // namespace vb
