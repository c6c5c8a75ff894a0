#pragma once
// A medium with a small product, a setup folder and a programs folder in the
// test's home, and a user who drives the setup's pages through their own
// controls: mouse clicks on buttons and boxes, keys into text boxes.

#include "SetupFixture.h"

#include "core/modKorviPaths.h"
#include "platform/forms/Application.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "setup/SetupPages.h"
#include "setup/frmEmpty.h"
#include "setup/modInstall.h"
#include "support/ControlClick.h"
#include "support/RunUntil.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace setuptest {

// A left click as the mouse gives it (in the middle of a button, on the box
// of a check box or option button), on a control the user can see.
inline void Click(forms::Control& control)
{
    ASSERT_NE(control.Widget(), nullptr);
    ASSERT_TRUE(control.Widget()->isVisible()) << "the control is not on screen";
    testsupport::Click(control);
}

// Replaces the text of a text box as typing does: select all, then the keys.
inline void Type(forms::TextBox& box, const QString& text)
{
    QWidget* w = box.Widget();
    QWidget* target = w->focusProxy() ? w->focusProxy() : w;
    box.SetFocus();
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(target, &selectAll);
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(target, &erase);
    for (const QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &key);
    }
}

class WizardFixture : public SetupFixture {
protected:
    void SetUp() override
    {
        programs = sys::SpecialFolderPath(sys::CSIDL_PROGRAM_FILES, true);
        SetupFixture::SetUp();
        setup = modSetup::SetupPath;
        // What the starter did: the setup program lies in the setup folder.
        Write(setup + "instavo", "setup program");
        modSetup::SetupPath.clear();
        modSetup::SetupTitle.clear();
        modSetup::ProgramFilesPath.clear();
        modSetup::AskVersionConflict = nullptr;
        MakeMedium(medium, "3.0");
    }

    void TearDown() override
    {
        for (forms::Form* form : forms::LoadedForms())
            form->Unload();
        forms::DoEvents();
        SetupFixture::TearDown();
    }

    // A product on a medium: the helper, the licence, a program and a data file.
    void MakeMedium(const QString& folder, const QString& version, const QString& extraHeader = QString())
    {
        QDir().mkpath(folder);
        Write(folder + "/setup.ini",
              ("<header>\r\n Name=Album\r\n Caption=Mein Album\r\n Version=" + version +
               "\r\n EXEFile=korvo\r\n DefaultPath=*programs*\\Tesmo\\Album\r\n DefaultInStartMenu=YES\r\n"
               " AllowWinStart=YES\r\n" +
               extraHeader +
               "</header>\r\n<files>\r\n [file]\r\n  Name=korvo|album.dat\r\n [/file]\r\n</files>\r\n")
                  .toUtf8());
        Write(folder + "/eula.txt", "Lizenz für Mein Album " + version.toUtf8());
        QFile::remove(folder + "/bindax");
        QFile::copy(testsupport::BuildDir() + "/bin/bindax", folder + "/bindax");
        const QStringList parts = version.split('.');
        Write(folder + "/korvo",
              Versioned("#!/bin/sh\nexit 0\n", parts.value(0).toUShort(), parts.value(1).toUShort()));
        QFile::setPermissions(folder + "/korvo", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Write(folder + "/album.dat",
              Versioned("data " + version.toUtf8(), parts.value(0).toUShort(), parts.value(1).toUShort()));
    }

    void Start(const QStringList& arguments) { modSetup::Main(arguments, setup); }

    // The page on screen, once it is of type T (events run meanwhile).
    template <typename T> T* WaitFor(int milliseconds = 10000)
    {
        T* page = nullptr;
        testsupport::RunUntil(
            [&] {
                page = dynamic_cast<T*>(modSetup::CurPage);
                return page || modSetup::Cancelled;
            },
            milliseconds);
        return page;
    }

    template <typename T> T& Page()
    {
        T* page = WaitFor<T>();
        if (!page)
            throw std::runtime_error(std::string("page not shown: ") + typeid(T).name());
        return *page;
    }

    QString programs;
    QString setup;
};

} // namespace setuptest
