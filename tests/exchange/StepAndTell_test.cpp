#include "exchange/StepAndTell.h"

#include <gtest/gtest.h>

#include "exchange/ComInterface.h"
#include "support/ScriptedPerson.h"

namespace tavlo {
namespace {

// An engine whose first step says what it is given and ends as it is given.
class ScriptedStep : public TQvComInterface {
  public:
    ScriptedStep(PersonInterface& person, Notices says, Done ends)
        : TQvComInterface(person), says_(std::move(says)), ends_(std::move(ends)) {}

  protected:
    Done FirstStep(Notices& told) override {
        told.insert(told.end(), says_.begin(), says_.end());
        return ends_;
    }
    QString NothingTakenText() const override { return {}; }
    QString CopyBase() const override { return {}; }
    Done Run(Notices&) override { return {}; }

  private:
    Notices says_;
    Done ends_;
};

using Icon = PersonInterface::Icon;

// What a step said is told in order, its failure after it with the cause under the
// message; a failure without text (a Break, a log-on given up) adds nothing, and a
// closing message is kept untold only from a step that went through.
TEST(StepAndTellTest, TellsWhatTheStepSaidThenItsFailure) {
    const Notices says = {{Icon::Warning, "first"}, {Icon::Information, "closing"}};
    struct Case {
        const char* name;
        Done ends;
        bool keepClosing;
        QStringList told;
        QString kept;
    };
    const Case cases[] = {
        {"went through", {}, false, {"first", "closing"}, ""},
        {"went through, closing kept", {}, true, {"first"}, "closing"},
        {"failed", Failure{"message", "cause"}, true, {"first", "closing", "message\ncause"}, ""},
        {"failed without text", Failure{}, false, {"first", "closing"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedPerson person;
        ScriptedStep engine(person, says, c.ends);
        Notice closing{Icon::None, {}};

        EXPECT_EQ(StepAndTell(engine, person, c.keepClosing ? &closing : nullptr), c.ends.Ok());

        EXPECT_EQ(person.Texts(), c.told);
        EXPECT_EQ(closing.text, c.kept);
        EXPECT_EQ(engine.Step(), c.ends.Ok() ? 1 : 0);
    }
}

}  // namespace
}  // namespace tavlo
