/**
 * The one catalogue of storage keys. Every `vask:` / `vask.` / `vask-` key used anywhere in the web
 * UI is declared here (a test checks the source tree), so no key escapes the sign-out wipe by
 * accident. Keyed families are prefixes: the full key is the prefix plus a parameter.
 */

export const SESSION_KEYS = {
  accessToken: 'vask:accessToken',
  refreshToken: 'vask:refreshToken',
  user: 'vask:user',
  authSettledAt: 'vask:auth-settled-at', // session storage
} as const;

export const BOOT_KEYS = {
  debug: 'vask.debug',
  deviceId: 'vask.deviceId',
  dismissedAnnouncements: 'vask:dismissedAnnouncements',
  lazyReloadOnce: 'vask:lazy-reload-once', // session storage
  tourCompleted: 'vask-v3-tour-completed',
  marketConfigCache: 'vask:market-config-cache', // session storage
  legacyMigrationDone: 'vask:legacy-migration-v1',
} as const;

/** Written only by the one-time migration from the old product prefix; read once by their owners. */
export const LEGACY_KEYS = {
  dashboardLayoutV3: 'vask:dashboard-layout-v3',
} as const;

export const LOCALE_KEYS = {
  localeOverride: 'vask:locale-override',
  aiLanguage: 'vask:ai-language',
} as const;

export const ANALYTICS_KEYS = {
  optOut: 'vask:analytics-opt-out',
  firstChatTracked: 'vask:first-chat-tracked',
  attributionSummary: 'vask:attribution-summary-v1',
  attributionClaimed: 'vask:attribution-claimed-v1',
  attributionPendingToken: 'vask:attribution-pending-token',
  acquisitionLandingSent: 'vask:acquisition-landing-sent', // session storage
} as const;

export const DOCK_KEYS = {
  dockLayout: 'vask:dockLayout',
  openTabs: 'vask:openTabs',
  activeTab: 'vask:activeTab',
} as const;

export const CHROME_KEYS = {
  sidebarWidth: 'vask:sidebarWidth',
  chatWidth: 'vask:chatWidth',
  activityRailWidth: 'vask:activityRailWidth',
  sidebarCollapsed: 'vask:sidebarCollapsed',
  chatCollapsed: 'vask:chatCollapsed',
  activityRailCollapsed: 'vask:activityRailCollapsed',
  autoFoldedColumns: 'vask:auto-folded-columns', // the folds made for a narrow window, undone when it widens
  chatUserFolded: 'vask:chatUserFolded', // session storage
  explorerUserFolded: 'vask:explorerUserFolded', // session storage
  commandRecents: 'vask:command-recents-v1',
  cheatSheetHintSessions: 'vask:cheat-sheet-hint-sessions-v1',
  cheatSheetHintDismissed: 'vask:cheat-sheet-hint-dismissed-v1',
} as const;

export const WORKSPACE_KEYS = {
  workspaces: 'vask:workspaces-v2',
  workspacesActive: 'vask:workspaces-active-v2',
  lastAppOpenDay: 'vask:last-app-open-day',
  lastAppOpenTs: 'vask:last-app-open-ts',
  todayAutoloadDisabled: 'vask:today-autoload-disabled',
} as const;

export const ONBOARDING_KEYS = {
  onboardingSkip: 'vask-onboarding-skip-v2',
  onboardingStep: 'vask-onboarding-v3-step',
  onboardingTemplateShown: 'vask:onboarding-template-shown',
  introCompleted: 'vask:intro-completed', // session storage
} as const;

export const CHAT_KEYS = {
  chatTabs: 'vask:chatTabs',
  chatActiveTab: 'vask:chatActiveTab',
  chatMode: 'vask:chatMode',
  chatOwner: 'vask:chatOwner',
} as const;

export const RESEARCH_KEYS = {
  research: 'vask:research:v1',
  researchAuthored: 'vask:research-authored:v1',
  researchCopy: 'vask:research-copy:v1',
  researchQuestion: 'vask:research-question:v1',
  researchObservation: 'vask:research-observation:v1',
} as const;

export const WATCHLIST_KEYS = {
  watchlistGroups: 'vask:watchlist-groups-v1',
  activeWatchlistId: 'vask:active-watchlist-id-v1',
  watchlist: 'vask:watchlist',
  itemIdMap: 'vask:itemIdMap',
  watchlistId: 'vask:watchlistId',
  folders: 'vask:folders',
  foldersMigrated: 'vask:folders-migrated-v1',
  recentlyViewed: 'vask:recently-viewed',
  /** Watchlist changes not yet confirmed by the server, in order. */
  watchlistOutbox: 'vask:watchlist-outbox-v1',
} as const;

export const DASHBOARD_KEYS = {
  dashboardLayout: 'vask:dashboard-layout-v14',
  dashboardLayoutSource: 'vask:dashboard-layout-source',
  dashboardPins: 'vask:dashboard-pins-v1',
  quickCompare: 'vask:quick-compare-v1',
  shippedSeenAt: 'vask.dashboard.shipped-seen-at',
  newsFilters: 'vask:news-filters-v1',
  marketStatusBarRegions: 'vask.market-status-bar.regions',
  marketsWidgetMode: 'vask.markets-widget.mode',
} as const;

export const EXPLORER_KEYS = {
  watchlistHeight: 'vask:watchlist-height',
  watchlistPerf: 'vask:watchlist-perf',
  stockMoversCountries: 'vask:stock-movers-countries-v1',
  stockMoversData: 'vask:stock-movers-data-v1',
  stockMoversExpanded: 'vask:stock-movers-expanded',
  cryptoMoversData: 'vask:crypto-movers-data-v1',
  cryptoMoversExpanded: 'vask:crypto-movers-expanded',
  cryptoMoversTiers: 'vask:crypto-movers-tiers-v1',
} as const;

export const PORTFOLIO_KEYS = {
  botPortfolio: 'vask:bot-portfolio',
  botDashboardAccess: 'vask:bot-dashboard-access',
} as const;

export const PUSH_KEYS = {
  desktopPushEnabled: 'vask:desktop-push-enabled',
} as const;

/** Prefixes of keyed families: the stored key is the prefix followed by a parameter. */
export const KEY_FAMILIES = {
  moversCache: 'vask:movers-cache:',
  screens: 'vask:screens:v1:',
  tour: 'vask:tour:',
  researchLink: 'vask:research-link:v1:',
  webPush: 'vask:web-push:v1:',
  legacyDashboard: 'vask:dashboard:',
} as const;

/** The local-storage keys holding one account's working state; removed at every sign-out. */
export const ACCOUNT_LOCAL_KEYS: readonly string[] = [
  DOCK_KEYS.dockLayout,
  DOCK_KEYS.openTabs,
  DOCK_KEYS.activeTab,
  WORKSPACE_KEYS.workspaces,
  WORKSPACE_KEYS.workspacesActive,
  CHAT_KEYS.chatTabs,
  CHAT_KEYS.chatActiveTab,
  CHAT_KEYS.chatOwner,
  WATCHLIST_KEYS.watchlistGroups,
  WATCHLIST_KEYS.activeWatchlistId,
  WATCHLIST_KEYS.watchlist,
  WATCHLIST_KEYS.itemIdMap,
  WATCHLIST_KEYS.watchlistId,
  WATCHLIST_KEYS.folders,
  WATCHLIST_KEYS.recentlyViewed,
  WATCHLIST_KEYS.watchlistOutbox,
  DASHBOARD_KEYS.dashboardLayout,
  DASHBOARD_KEYS.dashboardLayoutSource,
  DASHBOARD_KEYS.dashboardPins,
  DASHBOARD_KEYS.quickCompare,
  PORTFOLIO_KEYS.botPortfolio,
];

const GROUPS = [
  SESSION_KEYS, BOOT_KEYS, LEGACY_KEYS, LOCALE_KEYS, ANALYTICS_KEYS, DOCK_KEYS, CHROME_KEYS, WORKSPACE_KEYS,
  ONBOARDING_KEYS, CHAT_KEYS, RESEARCH_KEYS, WATCHLIST_KEYS, DASHBOARD_KEYS, EXPLORER_KEYS,
  PORTFOLIO_KEYS, PUSH_KEYS,
];

/** Every exact key in the catalogue. */
export const ALL_KEYS: ReadonlySet<string> = new Set(GROUPS.flatMap((g) => Object.values(g)));

/** True when the key is catalogued exactly or belongs to a catalogued family. */
export function isCataloguedKey(key: string): boolean {
  return ALL_KEYS.has(key) || Object.values(KEY_FAMILIES).some((prefix) => key.startsWith(prefix));
}
