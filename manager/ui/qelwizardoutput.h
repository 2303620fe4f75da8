// QELWizardOutput: step 6 of the collection wizard, the collection's name,
// results file and description, with the checks that keep the wizard on
// the page until they pass.
//
// Invariant: the name number is 0 until the collection name sequence was
// read successfully, and then kept for the page's life, so the default
// name and the default results file stay the same text.
#ifndef QELWIZARDOUTPUT_H
#define QELWIZARDOUTPUT_H

#include "qelwizardpage.h"

class QELWizardOutput : public QELWizardPage
{
    DECLARE_DYNAMIC(QELWizardOutput)
public:
    explicit QELWizardOutput(const LythString& strDescriptionPreset);

    // The name edit's text; never shown: the default name.
    LythString GetName(const LythString& strRepositoryUser);
    // The results edit's text (never shown: the default name) with ".cdf".
    LythString GetResultsFile(const LythString& strRepositoryUser);
    // The description edit's text; empty when never shown.
    LythString GetDescription() const;
    // "%.5s%03d" of the user and the sequence's number, in lower case.
    LythString GetDefaultName(const LythString& strRepositoryUser);

    // The checks in order; the first that fails shows its message, puts the
    // focus into its field and answers FALSE.
    BOOL Validate();

    BOOL OnInitDialog() override;
    LRESULT OnWizardNext() override;
    // The wait-events, users or event-set page, whichever took part last.
    LRESULT OnWizardBack() override;

private:
    BOOL Fail(UINT nMessage, int nFocusID);

    LythString m_strDescriptionPreset;
    int m_nNameNumber;              // 0: not read yet
};

#endif
