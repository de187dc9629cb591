#pragma once

#include "LQBaseViewController.h"

class LQFamilyDetailView;

// The detail of one family for the week the family board showed, with its
// title and back arrow; the host and the members open personal spaces.
class LQVevOzevFamilyDetailViewController : public LQBaseViewController
{
public:
    LQVevOzevFamilyDetailViewController(
        const QString &fid, const QString &familyName, bool isLastWeek);

    const QString &fid() const { return m_fid; }
    const QString &fname() const { return m_fname; }
    bool isLastWeek() const { return m_isLastWeek; }
    const std::shared_ptr<LQFamilyDetailView> &detailView() const { return m_detailView; }

protected:
    void viewDidLoad() override;

private:
    QString m_fid;
    QString m_fname;
    bool m_isLastWeek = false;
    std::shared_ptr<LQFamilyDetailView> m_detailView;
};
