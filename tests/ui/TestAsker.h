#pragma once
// A scripted asker for the GUI tests: answers message boxes, file dialogs and modal dialogs from
// queues and records what was asked.

#include "ui/common/Asker.h"

#include <QColor>
#include <QDialog>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <functional>

namespace lumo::ui::test {

struct TAskedBox {
    TBoxKind Kind;
    QString Text;
    TBoxButtons Buttons;
};

class TTestAsker : public TAsker {
public:
    std::deque<TAnswer> Answers;         // for message boxes with a choice
    std::deque<TFileChoice> FileChoices; // for file dialogs
    /// Fills a modal dialog and says whether it is confirmed.
    std::deque<std::function<bool(QDialog*)>> Dialogs;
    std::deque<QColor> Colors; // for colour dialogs
    QList<TAskedBox> Boxes;
    QList<TFileDialogSpec> FileDialogs;
    QStringList DialogNames;
    QList<QUrl> Urls;
    /// What OpenUrl answers: whether the system's program started.
    bool UrlOpens = true;

    TAnswer MessageBox(QWidget*, TBoxKind AKind, const QString& AText,
                       TBoxButtons AButtons) override {
        Boxes.append({AKind, AText, AButtons});
        if (AButtons == bbOk)
            return ansOk;
        if (Answers.empty())
            return AButtons == bbYesNo || AButtons == bbYesNoDefaultNo ? ansNo : ansCancel;
        const TAnswer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    TFileChoice OpenFileDialog(QWidget*, const TFileDialogSpec& ASpec) override {
        return NextFile(ASpec);
    }
    TFileChoice SaveFileDialog(QWidget*, const TFileDialogSpec& ASpec) override {
        return NextFile(ASpec);
    }
    bool ExecDialog(QDialog* ADialog) override {
        DialogNames << ADialog->objectName();
        if (Dialogs.empty())
            return false;
        auto fill = std::move(Dialogs.front());
        Dialogs.pop_front();
        return fill(ADialog);
    }
    bool OpenUrl(const QUrl& AUrl) override {
        Urls << AUrl;
        return UrlOpens;
    }
    bool ChooseColor(QWidget*, QColor& AColor) override {
        if (Colors.empty())
            return false;
        AColor = Colors.front();
        Colors.pop_front();
        return true;
    }

    /// Texts of the boxes shown so far.
    QStringList Texts() const {
        QStringList texts;
        for (const TAskedBox& box : Boxes)
            texts << box.Text;
        return texts;
    }

private:
    TFileChoice NextFile(const TFileDialogSpec& ASpec) {
        FileDialogs << ASpec;
        if (FileChoices.empty())
            return {};
        TFileChoice choice = FileChoices.front();
        FileChoices.pop_front();
        return choice;
    }
};

/// Installs a TTestAsker for the lifetime of the object.
class TAskerScope {
public:
    TAskerScope() {
        auto asker = std::make_unique<TTestAsker>();
        FAsker = asker.get();
        FPrevious = SetAsker(std::move(asker));
    }
    ~TAskerScope() { SetAsker(std::move(FPrevious)); }
    TTestAsker* operator->() const { return FAsker; }
    TTestAsker& operator*() const { return *FAsker; }

private:
    TTestAsker* FAsker;
    std::unique_ptr<TAsker> FPrevious;
};

} // namespace lumo::ui::test
