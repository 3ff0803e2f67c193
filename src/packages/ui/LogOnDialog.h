#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavlo {

class PersonInterface;

class TfrmDataBaseLogin;

// What the log-on dialog does on its five events; the dialog only lays itself out.
class TfrmDataBaseLogin_Basic {
  public:
    virtual ~TfrmDataBaseLogin_Basic() = default;

    virtual void OnCreate() = 0;
    virtual void OnCancel() = 0;
    virtual void OnOK() = 0;
    virtual void OnActivate() = 0;
    virtual void OnBrowse() = 0;

    // Set by the dialog when it is constructed with this strategy.
    void SetForm(TfrmDataBaseLogin* form) { form_ = form; }

  protected:
    TfrmDataBaseLogin& Form() const { return *form_; }

  private:
    TfrmDataBaseLogin* form_ = nullptr;
};

// The log-on dialog: the package folder (a row with Browse, or a plain line), the password
// box, the data-access prompt and "Setting default Startup.". On top, centred, only a
// minimise button. At most one exists at a time in a well-behaved program: IsAnyOpen says
// whether one does.
class TfrmDataBaseLogin : public QDialog {
    Q_OBJECT

  public:
    // The person is told when the folder cannot become the default.
    TfrmDataBaseLogin(TfrmDataBaseLogin_Basic& strategy, PersonInterface& person,
                      QWidget* parent = nullptr);
    ~TfrmDataBaseLogin() override;

    static bool IsAnyOpen();

    // The path row: label, edit and Browse.
    void HidePathRow();
    bool PathRowShown() const { return pathRowShown_; }
    // The borderless line that names the folder when the path row is hidden.
    void ShowAppearPath(const QString& text);
    void HideAppearPath();

    QLabel* labPath() const { return labPath_; }
    QLineEdit* edtPath() const { return edtPath_; }
    QPushButton* btnBrowse() const { return btnBrowse_; }
    QLabel* labPassword() const { return labPassword_; }
    QLineEdit* edtPassword() const { return edtPassword_; }
    QLabel* labPrompt() const { return labPrompt_; }
    QCheckBox* chkSetDefultOpened() const { return chkSetDefultOpened_; }
    QLineEdit* edtAppearPath() const { return edtAppearPath_; }
    QPushButton* btnOK() const { return btnOK_; }
    QPushButton* btnCancel() const { return btnCancel_; }

    // Cancel, Esc and the close button all give up through the strategy.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void btnOKClick();
    void RememberAsDefault();

    TfrmDataBaseLogin_Basic& strategy_;
    PersonInterface& person_;
    QLabel* labPath_;
    QLineEdit* edtPath_;
    QPushButton* btnBrowse_;
    QLabel* labPassword_;
    QLineEdit* edtPassword_;
    QLabel* labPrompt_;
    QCheckBox* chkSetDefultOpened_;
    QLineEdit* edtAppearPath_;
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    bool pathRowShown_ = true;
    bool activated_ = false;
};

}  // namespace tavlo
