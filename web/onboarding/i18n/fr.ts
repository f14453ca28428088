import type { Dictionary } from '../../foundation/i18n/dictionaries';

export const fr = {
  intro: {
    progress: 'Étape {current} sur {total}',
    back: '←',
    backLabel: 'Retour',
    next: 'Suivant',
    start: 'Commencer',
    skip: 'Passer',
    welcome: { title: 'Vos marchés, un seul terminal', body: "Ancrez les panneaux dont vous avez besoin, posez toutes vos questions à l'analyste IA et gardez vos recherches au même endroit." },
    proof: {
      title: 'Pensé pour votre façon de trader',
      body: "Actions, crypto, devises et matières premières côte à côte, avec un analyste qui montre ses sources.",
      points: { markets: 'Cours en direct sur quatre marchés', desks: 'Bureaux prédéfinis macro et crypto', analyst: 'Réponses avec graphiques et sources' },
    },
  },
  deskStep: {
    title: 'Choisissez votre bureau',
    subtitle: 'Choisissez une disposition de départ. Vous pourrez toujours la changer plus tard.',
    continue: 'Continuer',
    widgets: '{count} widgets',
    choices: 'Dispositions de départ',
  },
  tours: {
    progress: 'Étape {current} sur {total}',
    buttons: { next: 'Suivant', gotIt: 'Compris', done: 'Terminé', skip: 'Passer', showMe: 'Montrez-moi', skipTour: 'Passer la visite', seeAll: 'Toutes les visites', notNow: 'Pas maintenant' },
    welcome: {
      title: 'Bienvenue sur Vask',
      description: 'Les trois gestes qui rendent le terminal rapide.',
      hello: { title: 'Bienvenue sur Vask', body: 'Une minute pour découvrir les gestes qui rendent le terminal rapide.' },
      drag: { title: 'Glissez des actifs dans le chat', body: "Glissez une ligne de l'Explorateur sur la zone de chat. L'analyste répond alors en tenant compte de cet actif." },
      modes: { title: 'Deux vitesses et des sources en direct', body: "Des réponses rapides en quelques secondes, la recherche approfondie quand il le faut. Activez les sources en direct pour voir sur quoi repose une réponse." },
      palette: { title: '⌘K est votre télécommande', body: 'Appuyez sur ⌘K pour ouvrir la palette de commandes : symboles, panneaux, modèles et commandes / dans une seule zone. Essayez maintenant.' },
      done: { title: 'Tout est prêt', body: 'Rejouez cette visite ou essayez les autres à tout moment depuis les Réglages.' },
    },
    watchlist: {
      title: 'Maîtriser les listes',
      description: 'Listes, dossiers et ajout rapide.',
      lists: { title: 'Vos listes sont ici', body: 'Changez de liste, créez des dossiers et suivez les cours en direct.' },
      select: { title: 'Sélection multiple + glisser', body: 'Cliquez avec Maj ou ⌘ pour choisir plusieurs lignes, puis glissez-les dans un dossier, le chat ou le dock.' },
      quickAdd: { title: 'Ajout rapide avec ⌘K', body: "Appuyez sur ⌘K, tapez /watchlist puis Entrée. Dans la fenêtre Ajouter à la liste, tapez le symbole et appuyez sur Ajouter." },
    },
    chat: {
      title: 'Chat IA avancé',
      description: 'Onglets, pièces jointes et modes.',
      tabs: { title: 'Un onglet par conversation', body: 'Séparez vos questions dans des onglets ; chacun garde son propre contexte.' },
      attach: { title: 'Joignez PDF et images', body: "Ajoutez un rapport, un dépôt ou une capture de graphique et posez vos questions." },
      modes: { title: 'Choisissez le bon mode', body: 'Rapide pour des réponses immédiates, recherche approfondie pour une analyse complète avec sources.' },
    },
  },
} satisfies Dictionary;
