/** The guided tours: their steps, anchors and how each step advances. Texts are keys under "tours.". */

export type Placement = 'top' | 'bottom' | 'left' | 'right' | 'center';
export type AdvanceMethod = 'drag' | 'shortcut' | 'auto';
export type AdvanceVia = 'click' | AdvanceMethod;

export interface TourStep {
  /** CSS selector of an element marked with `data-onboarding`; none for a centred card. */
  anchor?: string;
  secondaryAnchor?: string;
  placement: Placement;
  /** Absent: the primary button advances. */
  advance?: AdvanceMethod;
  autoMs?: number;
  titleKey: string;
  bodyKey: string;
  primaryKey: string;
  secondaryKey?: string;
  showDragGhost?: boolean;
  finaleAction?: 'open-settings-tours';
}

export interface GuidedTour {
  id: string;
  titleKey: string;
  descriptionKey: string;
  minutes: number;
  steps: TourStep[];
}

const anchor = (name: string) => `[data-onboarding="${name}"]`;

export const TOURS: readonly GuidedTour[] = [
  {
    id: 'welcome',
    titleKey: 'tours.welcome.title',
    descriptionKey: 'tours.welcome.description',
    minutes: 1,
    steps: [
      { placement: 'center', titleKey: 'tours.welcome.hello.title', bodyKey: 'tours.welcome.hello.body', primaryKey: 'tours.buttons.showMe', secondaryKey: 'tours.buttons.skipTour' },
      {
        anchor: anchor('asset-row'),
        secondaryAnchor: anchor('chat-composer'),
        placement: 'right',
        advance: 'drag',
        showDragGhost: true,
        titleKey: 'tours.welcome.drag.title',
        bodyKey: 'tours.welcome.drag.body',
        primaryKey: 'tours.buttons.next',
        secondaryKey: 'tours.buttons.skip',
      },
      { anchor: anchor('chat-modes'), placement: 'top', titleKey: 'tours.welcome.modes.title', bodyKey: 'tours.welcome.modes.body', primaryKey: 'tours.buttons.next', secondaryKey: 'tours.buttons.skip' },
      {
        anchor: anchor('cmdk-hint'),
        placement: 'bottom',
        advance: 'shortcut',
        titleKey: 'tours.welcome.palette.title',
        bodyKey: 'tours.welcome.palette.body',
        primaryKey: 'tours.buttons.next',
        secondaryKey: 'tours.buttons.skip',
      },
      {
        placement: 'center',
        finaleAction: 'open-settings-tours',
        titleKey: 'tours.welcome.done.title',
        bodyKey: 'tours.welcome.done.body',
        primaryKey: 'tours.buttons.seeAll',
        secondaryKey: 'tours.buttons.notNow',
      },
    ],
  },
  {
    id: 'watchlist',
    titleKey: 'tours.watchlist.title',
    descriptionKey: 'tours.watchlist.description',
    minutes: 2,
    steps: [
      { anchor: anchor('watchlist-section'), placement: 'right', titleKey: 'tours.watchlist.lists.title', bodyKey: 'tours.watchlist.lists.body', primaryKey: 'tours.buttons.next', secondaryKey: 'tours.buttons.skip' },
      { anchor: anchor('asset-row'), placement: 'right', titleKey: 'tours.watchlist.select.title', bodyKey: 'tours.watchlist.select.body', primaryKey: 'tours.buttons.next', secondaryKey: 'tours.buttons.skip' },
      { anchor: anchor('cmdk-hint'), placement: 'bottom', titleKey: 'tours.watchlist.quickAdd.title', bodyKey: 'tours.watchlist.quickAdd.body', primaryKey: 'tours.buttons.done' },
    ],
  },
  {
    id: 'chat-advanced',
    titleKey: 'tours.chat.title',
    descriptionKey: 'tours.chat.description',
    minutes: 2,
    steps: [
      { anchor: anchor('chat-tabs'), placement: 'bottom', titleKey: 'tours.chat.tabs.title', bodyKey: 'tours.chat.tabs.body', primaryKey: 'tours.buttons.next', secondaryKey: 'tours.buttons.skip' },
      { anchor: anchor('chat-attach'), placement: 'top', titleKey: 'tours.chat.attach.title', bodyKey: 'tours.chat.attach.body', primaryKey: 'tours.buttons.next', secondaryKey: 'tours.buttons.skip' },
      { anchor: anchor('chat-modes'), placement: 'top', titleKey: 'tours.chat.modes.title', bodyKey: 'tours.chat.modes.body', primaryKey: 'tours.buttons.gotIt' },
    ],
  },
];

export function findTour(id: string): GuidedTour | null {
  return TOURS.find((tour) => tour.id === id) ?? null;
}
