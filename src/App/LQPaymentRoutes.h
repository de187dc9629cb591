#pragma once

class AppDelegate;

// The wallet's screens for the other folders (the router's recharge, the
// gift panel's wallet routes), the pay apps' returns for the payment manager,
// and the store's unfinished transactions handed over after sign-in.
class LQPaymentRoutes
{
public:
    static void install(AppDelegate &delegate);
};
